// The export pattern of a creatable type: a factory, a property-information
// slot, a compatibility record and a data block, each under a plain name,
// and the host interface the type was built for.
#pragma once
#include <cstdint>

#include "framework/lib_new.h"
#include "host/qz_interface_version.h"

// Windows: exported while the library itself is built (QZ_MODELS_BUILD),
// imported by the programs that link to it.
#ifdef _WIN32
#ifdef QZ_MODELS_BUILD
#define QZ_EXPORT __declspec(dllexport)
#else
#define QZ_EXPORT __declspec(dllimport)
#endif
#else
#define QZ_EXPORT __attribute__((visibility("default")))
#endif

// Declares the reference and placeholder instances of a type that a class of
// the library holds as a member (use before that class). They are defined and
// exported once, in framework/wrapper_instances.cpp (QZ_WRAPPERS_DECLARED
// there). A Windows DLL can only export an instance that it marks before the
// instance is first used, and modules that use it then import the library's.
#define QZ_EXTERN_WRAPPERS(...)                                        \
    extern template class QZ_EXPORT QZ_External<__VA_ARGS__>;          \
    extern template class QZ_EXPORT QZ_Virtual<__VA_ARGS__>;

// What a library exports from itself: on Windows the model library's own
// classes (QZ_EXPORT) are imported everywhere else, so a model library of its
// own marks its entries with this instead.
#ifdef _WIN32
#define QZ_OWN_EXPORT __declspec(dllexport)
#else
#define QZ_OWN_EXPORT __attribute__((visibility("default")))
#endif

// The host reads the interface a type records only from a datum of at least
// 4 bytes of the library's own, as its export table gives it, by its first
// 4 bytes (host/qz_model_library.h). Clang's address sanitizer gives an
// instrumented global the size of its red zone too, so the record is left
// out of it and keeps its 4 bytes (GCC's keeps the size).
#if defined(__clang__)
#define QZ_INTERFACE_RECORD __attribute__((no_sanitize("address")))
#else
#define QZ_INTERFACE_RECORD
#endif

// Declares the four exported entries of a type, given by their names, and
// the host interface it was built for (INTERFACE: QZ_HOST_INTERFACE, which
// the host checks before it makes any type of a library; see
// host/qz_model_library.h), with the export mark ATTR.
#define QZ_DECLARE_CREATABLE_ENTRIES(ATTR, CLASS, FACTORY, PROPERTY_INFO, COMPATIBILITY, JAC_DATA, INTERFACE) \
    extern "C" {                                                                                 \
    ATTR CLASS* FACTORY();                                                                       \
    ATTR void* PROPERTY_INFO();                                                                  \
    ATTR extern const std::int32_t COMPATIBILITY[4];                                             \
    ATTR extern unsigned char JAC_DATA[224];                                                     \
    ATTR extern const std::int32_t INTERFACE;                                                    \
    }

// Declares the exported entries of one of the model library's types
// (use in the type's header). TYPE is pasted into the names right here, never
// handed on by itself: a macro of the same name as a type (the C library's
// math.h defines DOMAIN outside strict ISO mode) then cannot replace it.
#define QZ_DECLARE_CREATABLE(TYPE, CLASS) \
    QZ_DECLARE_CREATABLE_ENTRIES(QZ_EXPORT, CLASS, TYPE##Factory, TYPE##PropertyInfo, _Compatibility##TYPE, \
                                 _JacData##TYPE, _HostInterface##TYPE)
// The same for a type of a model library of its own, built on this one.
#define QZ_DECLARE_OWN_CREATABLE(TYPE, CLASS)                                                        \
    QZ_DECLARE_CREATABLE_ENTRIES(QZ_OWN_EXPORT, CLASS, TYPE##Factory, TYPE##PropertyInfo, _Compatibility##TYPE, \
                                 _JacData##TYPE, _HostInterface##TYPE)

// Defines them (use in the type's source, after the declaration, which gives
// them their export mark). The factory hands out a new instance holding one
// reference, or null when the host allocator refuses: its storage, or any
// storage the instance takes while it is built (the valid values of its
// parameters are sets of the host's, counted against its limit); what was
// built of it is taken down again, and no exception reaches the host.
#define QZ_DEFINE_CREATABLE(TYPE, CLASS)                               \
    extern "C" {                                                       \
    CLASS* TYPE##Factory() {                                           \
        CLASS* object = nullptr;                                       \
        try {                                                          \
            object = qz::LibNew<CLASS>(true, nullptr);                 \
        } catch (const std::bad_alloc&) {                              \
            return nullptr;                                            \
        }                                                              \
        if (object) object->AddRef();                                  \
        return object;                                                 \
    }                                                                  \
    void* TYPE##PropertyInfo() {                                       \
        static std::uint64_t slot = 0;                                 \
        return &slot;                                                  \
    }                                                                  \
    const std::int32_t _Compatibility##TYPE[4] = {6, 0, 0, 0};         \
    unsigned char _JacData##TYPE[224] = {};                            \
    QZ_INTERFACE_RECORD const std::int32_t _HostInterface##TYPE =      \
        QZ_HOST_INTERFACE;                                             \
    }
