// QZ_GENERICCONNECTION: joins two connection ports. Its ports keep their
// export and take host port type 4.
#pragma once
#include "framework/generated.h"
#include "generic/connection_port.h"

class QZ_EXPORT QZ_GENERICCONNECTION : public QZ_ModelTypeEx2 {
    QZ_GENERATED_DECLARATIONS(QZ_GENERICCONNECTION)

    QZ_STRINGPARAMETER USERNOTES{true};
    QZ_CONNECTIONPORT SOURCE{true, nullptr};
    QZ_CONNECTIONPORT DEST{true, nullptr};
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(GENERICCONNECTION, QZ_GENERICCONNECTION)
