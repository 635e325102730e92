// QZ_CONTROLPORT: the port that carries control signals into and out of
// models. It declares nothing; its type id is what sets it apart.
#pragma once
#include "framework/generated.h"

class QZ_EXPORT QZ_CONTROLPORT : public QZ_PortTypeEx {
    QZ_GENERATED_DECLARATIONS(QZ_CONTROLPORT)
    QZ_GENERATED_BOOKKEEPING
};
