// Loaded by the tests as model libraries whose entry of a type's interface
// name holds no 4-byte number: built once for each of the three entries
// below (ODD_MARKER_...), and once more with the name given to the linker as
// an absolute value (--defsym) and no entry here. No number can
// be read from any of them; making the type would be a fault of the host,
// which must refuse the library first.
#include <cstdio>

#include "tests/other_interface/stand_in_entries.h"

extern "C" QZ_STAND_IN_EXPORT void* ODDFactory() {
    std::fputs("ODDFactory called: a type of a library whose interface cannot be read was made\n", stderr);
    return nullptr;
}
QZ_STAND_IN_UNMARKED_ENTRIES(ODD)

#if defined(ODD_MARKER_FUNCTION)
// A function of the name, as a slip of the library's own could make one.
extern "C" QZ_STAND_IN_EXPORT int _HostInterfaceODD() { return QZ_HOST_INTERFACE; }
#elif defined(ODD_MARKER_BYTE)
// A datum of one byte: the three after it are another's.
extern "C" {
QZ_STAND_IN_EXPORT extern const unsigned char _HostInterfaceODD = QZ_HOST_INTERFACE;
}
#elif defined(ODD_MARKER_SHORT)
// A datum of two bytes: the two after it are another's.
extern "C" {
QZ_STAND_IN_EXPORT extern const unsigned short _HostInterfaceODD = QZ_HOST_INTERFACE;
}
#endif
