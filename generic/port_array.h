// QZ_ARRAY_S<P, P>: the string-keyed array of ports inside a multiport (the
// element type is given twice). Its elements are ports of type P, one per
// connection name, made when the host's array asks for one.
#pragma once
#include "framework/export.h"
#include "framework/lib_new.h"
#include "generic/connection_port.h"
#include "generic/control_port.h"
#include "generic/generic_port.h"
#include "host/qz_matrix.h"

template <class P, class P2>
class QZ_EXPORT QZ_ARRAY_S : public QZ_BASE_S {
public:
    QZ_ARRAY_S();
    QZ_ARRAY_S(const QZ_ARRAY_S& o);
    QZ_ARRAY_S(QZ_ARRAY_S&& o);
    ~QZ_ARRAY_S() override;
    QZ_LIBRARY_ALLOCATION_DECLARED
    QZ_ARRAY_S& operator=(const QZ_ARRAY_S& o);
    QZ_ARRAY_S& operator=(QZ_ARRAY_S&& o);

    QZ_ARRAY_S& operator*();
    QZ_ARRAY_S& v();
    // The port for a name, made when missing; nothing is tested.
    P& operator()(const char* name);

    // A new port registered on itself, with no reference added, or null when
    // the allocator refuses.
    QZ_Type* NewElement() override;
};

extern template class QZ_ARRAY_S<QZ_CONTROLPORT, QZ_CONTROLPORT>;
extern template class QZ_ARRAY_S<QZ_GENERICPORT, QZ_GENERICPORT>;
extern template class QZ_ARRAY_S<QZ_CONNECTIONPORT, QZ_CONNECTIONPORT>;
