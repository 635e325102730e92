// QZ_TRAYS: a column of trays holding several species, a model type of a
// library of its own built on the generic model. Its holdup is an array keyed
// by species name and tray number; one equation per element sets it to the
// tray number times HOLDUPPERTRAY. LIQUID, keyed by tray, species and stage,
// follows the holdup (one equation per element, on stage 1). TRAYKIND, the
// kind of the trays, is a parameter with a valid list of its own. COLUMN is a
// reference to a domain and PROFILE one to a distribution over one domain,
// which the host may link.
#pragma once
#include "distribution1d/distribution1d.h"
#include "domain/domain.h"
#include "framework/array_binding.h"
#include "framework/exported_wrappers.h"
#include "framework/external.h"
#include "framework/generated.h"
#include "framework/keyed_array.h"
#include "framework/refusal.h"
#include "framework/typed_array.h"
#include "generic/generic_model.h"
#include "host/qz_string_set_iter.h"
#include "tray_kind_param.h"

// An array of T keyed by a text and an integer.
template <class T>
class TRAY_ARRAY : public QZ_BASE_SI {
public:
    T& operator()(const char* species, int tray) { return qz::Made<T>(Find(species, tray)); }
    QZ_Type* NewElement() override { return qz::NewArrayElement<T>(); }
};

// An array of T keyed by an integer, a text and an integer.
template <class T>
class STAGE_ARRAY : public QZ_BASE_ISI {
public:
    T& operator()(int tray, const char* species, int stage) { return qz::Made<T>(Find(tray, species, stage)); }
    QZ_Type* NewElement() override { return qz::NewArrayElement<T>(); }
};

class QZ_TRAYS : public QZ_GENERICMODEL {
    QZ_GENERATED_DECLARATIONS(QZ_TRAYS)

    QZ_STRINGSET SPECIES;
    QZ_INTEGERSET TRAY;
    QZ_REALPARAMETER HOLDUPPERTRAY{true};
    TRAY_ARRAY<QZ_REALVARIABLE> HOLDUP;
    QZ_INTEGERSET STAGE;
    STAGE_ARRAY<QZ_REALVARIABLE> LIQUID;
    QZ_TRAYKINDPARAM_TRAYS TRAYKIND{true};
    QZ_External<QZ_DOMAIN> COLUMN;
    QZ_External<QZ_DISTRIBUTION1D> PROFILE;

    // The number of trays: one per node interval of the linked COLUMN domain,
    // or 3 while it is not linked.
    int TrayCount();
    // Whether SetDims bound the arrays; the passes fail while it was refused.
    qz::ArrayBinding m_arrayBinding;
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_OWN_CREATABLE(TRAYS, QZ_TRAYS)
