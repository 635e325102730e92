// QZ_GENERICSTREAM: the plain stream, with notes, a component list, two
// unconnectable control ports and two control-signal ports.
#pragma once
#include "framework/generated.h"
#include "generic/control_port.h"

class QZ_EXPORT QZ_GENERICSTREAM : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_GENERICSTREAM)
    QZ_COMPONENTLISTNAME* ComponentList() override;

    QZ_STRINGPARAMETER USERNOTES{true};
    QZ_COMPONENTLISTNAME COMPONENTLIST;
    QZ_CONTROLPORT QZ_UNCONNECTABLEINPUT{true, nullptr};
    QZ_CONTROLPORT QZ_UNCONNECTABLEOUTPUT{true, nullptr};
    QZ_CONTROLPORT INPUTSIGNAL{true, nullptr};
    QZ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(GENERICSTREAM, QZ_GENERICSTREAM)
