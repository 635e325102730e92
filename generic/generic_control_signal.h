// QZ_GENERICCONTROLSIGNAL: joins a control output to a control input through
// its two control ports, which are not exported.
#pragma once
#include "framework/generated.h"
#include "generic/control_port.h"

class QZ_EXPORT QZ_GENERICCONTROLSIGNAL : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_GENERICCONTROLSIGNAL)

    QZ_STRINGPARAMETER USERNOTES{true};
    QZ_CONTROLPORT SOURCE{true, nullptr};
    QZ_CONTROLPORT DEST{true, nullptr};
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(GENERICCONTROLSIGNAL, QZ_GENERICCONTROLSIGNAL)
