// QZ_GLOBALSTRUCTUREREFNAME<T>: a string parameter naming a global instance
// of the structure type T. When the name does not lead to a compatible
// instance, the host falls back on a placeholder T that the reference makes.
// The operations are defined with the library's instances, so every object
// the reference makes comes from the library's allocator.
#pragma once
#include "framework/export.h"
#include "framework/lib_new.h"
#include "generic/generic_structure.h"
#include "host/qz_links.h"

template <class T>
class QZ_EXPORT QZ_GLOBALSTRUCTUREREFNAME : public QZ_GlobalStructureRefBase {
public:
    QZ_GLOBALSTRUCTUREREFNAME();
    QZ_GLOBALSTRUCTUREREFNAME(const QZ_GLOBALSTRUCTUREREFNAME&) = delete;
    ~QZ_GLOBALSTRUCTUREREFNAME() override;
    QZ_LIBRARY_ALLOCATION
    QZ_GLOBALSTRUCTUREREFNAME& operator=(const QZ_GLOBALSTRUCTUREREFNAME& o);
    QZ_GLOBALSTRUCTUREREFNAME& operator=(QZ_GLOBALSTRUCTUREREFNAME&& o);

    // The structure that the host's Dereference yields, taken as a T; nothing
    // is tested.
    operator T&();
    T& operator*();

    // A new T registered on itself, with no reference added, or null when the
    // allocator refuses.
    QZ_ModelType* CreateDummyInstance() override;
    // Whether the model accepts T's type id (so types derived from T pass).
    bool CheckCompatibleStructureType(QZ_ModelType* model) override;
};

extern template class QZ_GLOBALSTRUCTUREREFNAME<QZ_GENERICSTRUCTURE>;
