/*
 * Implements the equation objects. A procedure equation keeps a counted reference on its
 * procedure: each constructor, the copying one included, takes one with AddRef, and the destructor
 * gives it back with Release. A null procedure takes and gives none. A null name or text becomes
 * an empty string.
 */
#include "host/qz_procedure_equation.h"

#include "host/qz_procedure.h"

QZ_EquationType::QZ_EquationType(const char* name) : m_name(name ? name : "") {}
QZ_EquationType::QZ_EquationType(const QZ_EquationType&) = default;
// Only the name is assigned; the QZ_PtrVectorObject part of the target is left as it was.
QZ_EquationType& QZ_EquationType::operator=(const QZ_EquationType& o) {
    m_name = o.m_name;
    return *this;
}
QZ_EquationType::~QZ_EquationType() = default;

QZ_ProcedureEquationType::QZ_ProcedureEquationType(QZ_ProcedureType* procedure, int number, int tag,
                                                   QZ_ModelType* model, const char* text, int index, int value,
                                                   const char* name)
    : QZ_EquationType(name),
      m_procedure(procedure),
      m_number(number),
      m_tag(tag),
      m_model(model),
      m_text(text ? text : ""),
      m_index(index),
      m_value(value) {
    if (m_procedure) m_procedure->AddRef();
}

QZ_ProcedureEquationType::QZ_ProcedureEquationType(const QZ_ProcedureEquationType& o)
    : QZ_EquationType(o),
      m_procedure(o.m_procedure),
      m_number(o.m_number),
      m_tag(o.m_tag),
      m_model(o.m_model),
      m_text(o.m_text),
      m_index(o.m_index),
      m_value(o.m_value) {
    if (m_procedure) m_procedure->AddRef();
}

QZ_ProcedureEquationType::~QZ_ProcedureEquationType() {
    if (m_procedure) m_procedure->Release();
}
