// QZ_GENERICMODEL: the plain model, with notes, a component list and two
// control-signal ports. Base of the domain's section record.
#pragma once
#include "framework/generated.h"
#include "generic/control_port.h"

class QZ_EXPORT QZ_GENERICMODEL : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_GENERICMODEL)
    QZ_COMPONENTLISTNAME* ComponentList() override;

    QZ_STRINGPARAMETER USERNOTES{true};
    QZ_COMPONENTLISTNAME COMPONENTLIST;
    QZ_CONTROLPORT INPUTSIGNAL{true, nullptr};
    QZ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(GENERICMODEL, QZ_GENERICMODEL)
