// QZ_LENGTHDOMAIN and QZ_ANGLEDOMAIN: domains that differ from QZ_DOMAIN only
// in their type identity. Each answers ContainerDerivesFrom for the domain's
// type id too, so a distribution's domain reference admits them.
#pragma once
#include "domain/domain.h"

#define QZ_DOMAIN_VARIANT(T)                  \
    class QZ_EXPORT T : public QZ_DOMAIN {    \
        QZ_GENERATED_DECLARATIONS(T)          \
        QZ_GENERATED_BOOKKEEPING              \
    };

QZ_DOMAIN_VARIANT(QZ_LENGTHDOMAIN)
QZ_DOMAIN_VARIANT(QZ_ANGLEDOMAIN)
#undef QZ_DOMAIN_VARIANT

QZ_DECLARE_CREATABLE(LENGTHDOMAIN, QZ_LENGTHDOMAIN)
QZ_DECLARE_CREATABLE(ANGLEDOMAIN, QZ_ANGLEDOMAIN)
