// The exported entries of a stand-in type of the tests' model libraries of
// another host interface, but its factory: its property information, its
// compatibility record and data block, and the interface it records.
#pragma once
#include <cstdint>

#include "framework/export.h"
#include "host/qz_interface_version.h"

#define QZ_STAND_IN_EXPORT __attribute__((visibility("default")))

// Its property information and data block.
#define QZ_STAND_IN_INFO_AND_DATA(TYPE)                                            \
    extern "C" {                                                                   \
    QZ_STAND_IN_EXPORT void* TYPE##PropertyInfo() {                                \
        static std::uint64_t slot = 0;                                             \
        return &slot;                                                              \
    }                                                                              \
    QZ_STAND_IN_EXPORT unsigned char _JacData##TYPE[224] = {};                     \
    }

// Its compatibility record.
#define QZ_STAND_IN_COMPATIBILITY(TYPE) \
    extern "C" {                        \
    QZ_STAND_IN_EXPORT extern const std::int32_t _Compatibility##TYPE[4] = {6, 0, 0, 0}; \
    }

// The interface it records.
#define QZ_STAND_IN_MARKER(TYPE, INTERFACE)                                  \
    extern "C" {                                                             \
    QZ_STAND_IN_EXPORT extern const std::int32_t _HostInterface##TYPE;       \
    QZ_INTERFACE_RECORD const std::int32_t _HostInterface##TYPE = INTERFACE; \
    }

// Its entries but the interface it records.
#define QZ_STAND_IN_UNMARKED_ENTRIES(TYPE) QZ_STAND_IN_INFO_AND_DATA(TYPE) QZ_STAND_IN_COMPATIBILITY(TYPE)

#define QZ_STAND_IN_ENTRIES(TYPE, INTERFACE) QZ_STAND_IN_UNMARKED_ENTRIES(TYPE) QZ_STAND_IN_MARKER(TYPE, INTERFACE)
