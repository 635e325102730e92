// QZ_GENERICPORT: a port with a connection flag, a link flag and a component
// list. It is the element type of the generic multiports.
#pragma once
#include "framework/generated.h"

class QZ_EXPORT QZ_GENERICPORT : public QZ_PortTypeEx {
    QZ_GENERATED_DECLARATIONS(QZ_GENERICPORT)
    QZ_COMPONENTLISTNAME* ComponentList() override;
    QZ_VarParamProp* IsConnected() override;

    QZ_FalseLOGICALPARAMETER ISCONNECTED{true};
    QZ_FalseLOGICALPARAMETER ISLINKED{true};
    QZ_COMPONENTLISTNAME COMPONENTLIST;
    QZ_GENERATED_BOOKKEEPING
};
