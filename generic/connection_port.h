// QZ_CONNECTIONPORT: one end of a connection. It declares nothing; its type
// id is what sets it apart.
#pragma once
#include "framework/generated.h"

class QZ_EXPORT QZ_CONNECTIONPORT : public QZ_PortTypeEx {
    QZ_GENERATED_DECLARATIONS(QZ_CONNECTIONPORT)
    QZ_GENERATED_BOOKKEEPING
};
