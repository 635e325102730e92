// Equation objects: what a model hands the host for an equation whose
// residual the host does not build from an expression alone. A procedure
// equation stands for one output element of a procedure call site: the output
// minus the value that the procedure's external function returns.
#pragma once
#include "host/qz_host_api.h"
#include <string>

#include "host/qz_object.h"

class QZ_ModelType;
class QZ_ProcedureType;

class QZ_HOST_API QZ_EquationType : public QZ_PtrVectorObject {
public:
    explicit QZ_EquationType(const char* name = nullptr);
    QZ_EquationType(const QZ_EquationType&);
    QZ_EquationType& operator=(const QZ_EquationType&);
    ~QZ_EquationType() override;

    const char* Name() const { return m_name.c_str(); }

private:
    std::string m_name;
};

class QZ_HOST_API QZ_ProcedureEquationType : public QZ_EquationType {
public:
    // The procedure (held by a reference while the equation lives), the
    // equation's number within the call (from 1), the host's tag, the model,
    // the host's text, the equation counter before this equation, the host's
    // value and the name ("[1]").
    QZ_ProcedureEquationType(QZ_ProcedureType* procedure, int number, int tag, QZ_ModelType* model,
                             const char* text, int index, int value, const char* name);
    QZ_ProcedureEquationType(const QZ_ProcedureEquationType&);
    QZ_ProcedureEquationType& operator=(const QZ_ProcedureEquationType&) = delete;
    ~QZ_ProcedureEquationType() override;

    QZ_ProcedureType* Procedure() const { return m_procedure; }
    int Number() const { return m_number; }
    int Tag() const { return m_tag; }
    QZ_ModelType* Model() const { return m_model; }
    const char* Text() const { return m_text.c_str(); }
    int Index() const { return m_index; }
    int Value() const { return m_value; }

private:
    QZ_ProcedureType* m_procedure;
    int m_number;
    int m_tag;
    QZ_ModelType* m_model;
    std::string m_text;
    int m_index;
    int m_value;
};
