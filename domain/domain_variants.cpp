#include "domain/domain_variants.h"

#include <utility>

// A variant builds the domain level without registering, then registers the
// domain's members once from its own Construct.
#define QZ_DEFINE_DOMAIN_VARIANT(T, NAME, ID)                                              \
    T::T(bool construct, QZ_Container* owner) : QZ_DOMAIN(false, owner) {                  \
        m_owner = owner;                                                                   \
        if (construct) Construct();                                                        \
    }                                                                                      \
    T::~T() = default;                                                                     \
    T& T::operator=(const T& o) {                                                          \
        QZ_DOMAIN::operator=(o);                                                           \
        QZ_COPY_BOOKKEEPING(o)                                                             \
        return *this;                                                                      \
    }                                                                                      \
    T& T::operator=(T&& o) {                                                               \
        QZ_DOMAIN::operator=(std::move(o));                                                \
        QZ_COPY_BOOKKEEPING(o)                                                             \
        return *this;                                                                      \
    }                                                                                      \
    void T::Construct() { QZ_DOMAIN::Construct(); }                                        \
    QZ_GENERATED_COMMON(T, QZ_DOMAIN, ID)                                                  \
    QZ_GENERATED_NO_PASSES(T, QZ_DOMAIN)                                                   \
    QZ_DEFINE_CREATABLE(NAME, T)

QZ_DEFINE_DOMAIN_VARIANT(QZ_LENGTHDOMAIN, LENGTHDOMAIN, "Model LENGTHDOMAIN\tV12")
QZ_DEFINE_DOMAIN_VARIANT(QZ_ANGLEDOMAIN, ANGLEDOMAIN, "Model ANGLEDOMAIN\tV12")
#undef QZ_DEFINE_DOMAIN_VARIANT
