// QZ_External<T>: a reference property that the host links to a T held
// elsewhere. It adds no data: the link is the host base's.
#pragma once
#include "framework/lib_new.h"
#include "host/qz_links.h"

namespace qz {
// The status of a pass that needs a reference the host has not linked yet
// (negative: a failure, as the host reads every pass's status).
inline constexpr long kUnlinkedReference = -1;
}  // namespace qz

template <class T>
class QZ_External : public QZ_ExternalBase {
public:
    QZ_External() : QZ_ExternalBase(nullptr) {}
    QZ_External(const QZ_External& o) : QZ_ExternalBase(o) {}
    // Moving copies: the source stays linked as it was.
    QZ_External(QZ_External&& o) : QZ_ExternalBase(static_cast<const QZ_ExternalBase&>(o)) {}
    ~QZ_External() override = default;
    QZ_LIBRARY_ALLOCATION
    QZ_External& operator=(const QZ_External& o) {
        QZ_ExternalBase::operator=(o);
        return *this;
    }
    QZ_External& operator=(QZ_External&& o) {
        QZ_ExternalBase::operator=(static_cast<const QZ_ExternalBase&>(o));
        return *this;
    }

    // The linked object; nothing is tested.
    T& operator*() { return *static_cast<T*>(static_cast<QZ_Type*>(ExternalLink())); }

    const char* ExternalTypeName() override { return T::QZ_ContainerId(); }
};
