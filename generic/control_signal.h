// QZ_CONTROLSIGNAL: the control signal proper. It adds nothing to the generic
// control signal but its own type id and its own bookkeeping level.
#pragma once
#include "framework/generated.h"
#include "generic/generic_control_signal.h"

class QZ_EXPORT QZ_CONTROLSIGNAL : public QZ_GENERICCONTROLSIGNAL {
    QZ_GENERATED_DECLARATIONS(QZ_CONTROLSIGNAL)
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(CONTROLSIGNAL, QZ_CONTROLSIGNAL)
