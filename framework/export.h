// The export pattern of a creatable type: a factory, a property-information
// slot, a compatibility record and a data block, each under a plain name.
#pragma once
#include <cstdint>

#include "framework/lib_new.h"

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

// Declares the four exported entries of TYPE (use in the type's header).
#define QZ_DECLARE_CREATABLE(TYPE, CLASS)                              \
    extern "C" {                                                       \
    QZ_EXPORT CLASS* TYPE##Factory();                                  \
    QZ_EXPORT void* TYPE##PropertyInfo();                              \
    QZ_EXPORT extern const std::int32_t _Compatibility##TYPE[4];       \
    QZ_EXPORT extern unsigned char _JacData##TYPE[224];                \
    }

// Defines them (use in the type's source). The factory hands out a new
// instance holding one reference, or null when the host allocator refuses.
#define QZ_DEFINE_CREATABLE(TYPE, CLASS)                               \
    extern "C" {                                                       \
    QZ_EXPORT CLASS* TYPE##Factory() {                                 \
        CLASS* object = qz::LibNew<CLASS>(true, nullptr);              \
        if (object) object->AddRef();                                  \
        return object;                                                 \
    }                                                                  \
    QZ_EXPORT void* TYPE##PropertyInfo() {                             \
        static std::uint64_t slot = 0;                                 \
        return &slot;                                                  \
    }                                                                  \
    const std::int32_t _Compatibility##TYPE[4] = {6, 0, 0, 0};         \
    unsigned char _JacData##TYPE[224] = {};                            \
    }
