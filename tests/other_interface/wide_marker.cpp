// Loaded by the tests as model libraries whose type (a generic model, made
// by the model library's factory) records its interface as Clang's address
// sanitizer lays out a 4-byte global it instruments: the number, then its
// red zone, one datum of 32 bytes in the export table, as a library built
// with the sanitizer against headers without QZ_INTERFACE_RECORD has it.
// Built once with this interface, which the host takes, and once with the
// next (WIDE_MARKER_NEXT), which it refuses: the number is read from the
// datum's first 4 bytes.
#include <cstdint>
#include <cstdio>

#include "generic/generic_model.h"
#include "tests/other_interface/stand_in_entries.h"

#ifdef WIDE_MARKER_NEXT
#define WIDE_MARKER_INTERFACE (QZ_HOST_INTERFACE + 1)
#else
#define WIDE_MARKER_INTERFACE QZ_HOST_INTERFACE
#endif

// The number and the red zone after it, which holds zeros.
struct SanitizedMarker {
    std::int32_t number;
    unsigned char redZone[28];
};
static_assert(sizeof(SanitizedMarker) == 32, "the sanitizer's layout of a 4-byte global");

extern "C" QZ_STAND_IN_EXPORT void* WIDEFactory() {
#ifdef WIDE_MARKER_NEXT
    std::fputs("WIDEFactory called: a type of a library built for another host interface was made\n", stderr);
#endif
    return GENERICMODELFactory();
}
QZ_STAND_IN_UNMARKED_ENTRIES(WIDE)
extern "C" {
QZ_STAND_IN_EXPORT extern const SanitizedMarker _HostInterfaceWIDE = {WIDE_MARKER_INTERFACE, {}};
}
