// Multiports: a port that takes any number of connections of one port type.
// Every connection made to it gets a port of its own in the array property
// CONNECTION, under the connection's name, which the host's multiport base
// keeps in its connection-name set. A multiport's type identity towards the
// host is the multiport base's.
//
// Per port type there are three variants (input, output, both) that differ
// from QZ_MULTIPORT<P> only in class identity.
#pragma once
#include "framework/export.h"
#include "framework/lib_new.h"
#include "generic/port_array.h"
#include "host/qz_container.h"

template <class P>
class QZ_EXPORT QZ_MULTIPORT : public QZ_MULTIPORT_BaseType {
public:
    // Registers CONNECTION on the multiport itself and binds it to the
    // connection-name set.
    QZ_MULTIPORT();
    QZ_MULTIPORT(const QZ_MULTIPORT&) = delete;
    ~QZ_MULTIPORT() override;
    QZ_LIBRARY_ALLOCATION_DECLARED
    QZ_MULTIPORT& operator=(const QZ_MULTIPORT& o);
    QZ_MULTIPORT& operator=(QZ_MULTIPORT&& o);
    QZ_MULTIPORT& operator*();

    void DumpStructure() override;
    // The multiport itself and the ports of its connections.
    int PortCount(bool all) const override;
    // Index 0 is the multiport; the following ones are its connections' ports.
    QZ_Type* GetPort(int& index, bool all) override;
    // Adds the name to the connection-name set and yields its port; the
    // array follows the multiport's direction and export on every call.
    QZ_PortType* CreateConnectionPort(const char* name, unsigned int flags) override;
    QZ_PortType* FindConnectionPort(const char* name) override;

    QZ_ARRAY_S<P, P> CONNECTION;
};

extern template class QZ_MULTIPORT<QZ_CONTROLPORT>;
extern template class QZ_MULTIPORT<QZ_GENERICPORT>;
extern template class QZ_MULTIPORT<QZ_CONNECTIONPORT>;

// The nine variants: X(class name, port type).
#define QZ_MULTIPORT_VARIANTS(X)                     \
    X(QZ_QZ_MICONTROLPORT, QZ_CONTROLPORT)           \
    X(QZ_QZ_MOCONTROLPORT, QZ_CONTROLPORT)           \
    X(QZ_QZ_MIOCONTROLPORT, QZ_CONTROLPORT)          \
    X(QZ_QZ_MIGENERICPORT, QZ_GENERICPORT)           \
    X(QZ_QZ_MOGENERICPORT, QZ_GENERICPORT)           \
    X(QZ_QZ_MIOGENERICPORT, QZ_GENERICPORT)          \
    X(QZ_QZ_MICONNECTIONPORT, QZ_CONNECTIONPORT)     \
    X(QZ_QZ_MOCONNECTIONPORT, QZ_CONNECTIONPORT)     \
    X(QZ_QZ_MIOCONNECTIONPORT, QZ_CONNECTIONPORT)

#define QZ_DECLARE_MULTIPORT_VARIANT(NAME, P)  \
    class QZ_EXPORT NAME : public QZ_MULTIPORT<P> { \
    public:                                    \
        NAME();                                \
        NAME(const NAME&) = delete;            \
        ~NAME() override;                      \
        NAME& operator=(const NAME& o);        \
        NAME& operator=(NAME&& o);             \
        NAME& operator*() { return *this; }    \
    };
QZ_MULTIPORT_VARIANTS(QZ_DECLARE_MULTIPORT_VARIANT)
#undef QZ_DECLARE_MULTIPORT_VARIANT
