// Parameters, variables and sets of the host: the scalar and set properties,
// with their attribute defaults.
#pragma once
#include "host/qz_host_api.h"
#include "host/qz_object.h"
#include "host/qz_term_slot.h"

// A scalar or set property with attributes. The attribute defaults come from
// the virtual QZ_Default... operations, which derived types may override;
// InitializeSystemAttributes reads them into the attributes.
class QZ_HOST_API QZ_VarParam : public QZ_Type {
public:
    QZ_VarParam();
    QZ_VarParam(const QZ_VarParam&);
    QZ_VarParam& operator=(const QZ_VarParam&);
    ~QZ_VarParam() override;

    virtual QZ_Value* QZ_DefaultVALUE() const;
    virtual QZ_Value* QZ_DefaultVALID() const;
    virtual QZ_Value* QZ_DefaultLOWER() const;
    virtual QZ_Value* QZ_DefaultUPPER() const;
    virtual QZ_Value* QZ_DefaultTAG() const;
    virtual QZ_Value* QZ_DefaultUNITS() const;
    virtual QZ_Value* QZ_DefaultPHYSICALQUANTITY() const;
    virtual QZ_Value* QZ_DefaultBASEUOMNAME() const;
    virtual int QZ_PQCol() const;
    virtual int QZ_PQRow() const;

    void InitializeSystemAttributes();
    bool AttributesInitialized() const { return m_attributesInitialized; }

    // The value in force: the assigned (or user's) value, else the default.
    const QZ_Value& CurrentValue() const { return m_hasValue ? m_value : DefaultAttribute(); }
    const QZ_Value& DefaultAttribute() const;
    const QZ_Value& ValidAttribute() const;
    const QZ_Value& LowerAttribute() const;
    const QZ_Value& UpperAttribute() const;
    const QZ_Value& PhysicalQuantityAttribute() const;
    const QZ_Value& BaseUnitAttribute() const;
    int PQRowAttribute() const;
    int PQColAttribute() const;
    // Whether a text lies in the valid list (always, when there is none).
    bool IsValidText(const char* text) const;

    // The numeric value that residuals read, kept in step with the value.
    double NumericValue() const { return m_numeric; }
    void SetNumericValue(double v);

    virtual bool IsVariable() const { return false; }

protected:
    // A parameter with a valid list takes from the user only what the list
    // holds, names letter case aside, and keeps them as the list writes them.
    bool AcceptFromUser(QZ_Value& value) const override;
    void ValueStored() override;

    // (First of the members: it fills the tail of the base.)
    bool m_attributesInitialized = false;

public:
    // Slot of this term in the equation system that registered it, and that
    // system's fill number (see QZ_EquationSystem::TermIndex).
    QZ_TermSlot m_termSlot;

protected:
    // Most properties (every variable) have no attribute defaults: the block
    // is made only for those that have some, which keeps large arrays small.
    struct Attributes;
    Attributes* m_attributes = nullptr;
    double m_numeric = 0.0;
};

class QZ_HOST_API QZ_REALPARAMETER : public QZ_VarParam {
public:
    explicit QZ_REALPARAMETER(bool init = true);
    QZ_REALPARAMETER(const QZ_REALPARAMETER&);
    QZ_REALPARAMETER& operator=(const QZ_REALPARAMETER&);
    QZ_REALPARAMETER& operator=(QZ_REALPARAMETER&&);
    ~QZ_REALPARAMETER() override;
    static const char* QZ_ContainerId();
    void InitializeSystemAttributes() { QZ_VarParam::InitializeSystemAttributes(); }
    double v() const { return CurrentValue().RealValue(); }
    double fv() const { return v(); }
    const char* KindName() const override;

protected:
    bool Accept(const QZ_Value& in, QZ_Value& out) const override;
};

class QZ_HOST_API QZ_INTEGERPARAMETER : public QZ_VarParam {
public:
    explicit QZ_INTEGERPARAMETER(bool init = true);
    QZ_INTEGERPARAMETER(const QZ_INTEGERPARAMETER&);
    QZ_INTEGERPARAMETER& operator=(const QZ_INTEGERPARAMETER&);
    ~QZ_INTEGERPARAMETER() override;
    static const char* QZ_ContainerId();
    void InitializeSystemAttributes() { QZ_VarParam::InitializeSystemAttributes(); }
    int v() const { return CurrentValue().IntValue(); }
    int fv() const { return v(); }
    const char* KindName() const override;

protected:
    bool Accept(const QZ_Value& in, QZ_Value& out) const override;
};

class QZ_HOST_API QZ_STRINGPARAMETER : public QZ_VarParam {
public:
    explicit QZ_STRINGPARAMETER(bool init = true);
    QZ_STRINGPARAMETER(const QZ_STRINGPARAMETER&);
    QZ_STRINGPARAMETER& operator=(const QZ_STRINGPARAMETER&);
    ~QZ_STRINGPARAMETER() override;
    static const char* QZ_ContainerId();
    void InitializeSystemAttributes() { QZ_VarParam::InitializeSystemAttributes(); }
    const char* v() const { return CurrentValue().TextValue(); }
    const char* fv() const { return v(); }
    const char* KindName() const override;

protected:
    bool Accept(const QZ_Value& in, QZ_Value& out) const override;
};

class QZ_HOST_API QZ_LOGICALPARAMETER : public QZ_VarParam {
public:
    explicit QZ_LOGICALPARAMETER(bool init = true);
    QZ_LOGICALPARAMETER(const QZ_LOGICALPARAMETER&);
    QZ_LOGICALPARAMETER& operator=(const QZ_LOGICALPARAMETER&);
    ~QZ_LOGICALPARAMETER() override;
    static const char* QZ_ContainerId();
    bool v() const { return CurrentValue().LogicalValue(); }
    const char* KindName() const override;

protected:
    bool Accept(const QZ_Value& in, QZ_Value& out) const override;
};

// Logical parameter whose default is false.
class QZ_HOST_API QZ_FalseLOGICALPARAMETER : public QZ_LOGICALPARAMETER {
public:
    explicit QZ_FalseLOGICALPARAMETER(bool init = true);
    QZ_FalseLOGICALPARAMETER(const QZ_FalseLOGICALPARAMETER&);
    QZ_FalseLOGICALPARAMETER& operator=(const QZ_FalseLOGICALPARAMETER&);
    ~QZ_FalseLOGICALPARAMETER() override;
    QZ_Value* QZ_DefaultVALUE() const override;
};

// Variables: their values come from the solver, or from whoever evaluates.
class QZ_HOST_API QZ_REALVARIABLE : public QZ_VarParam {
public:
    explicit QZ_REALVARIABLE(bool init = true);
    QZ_REALVARIABLE(const QZ_REALVARIABLE&);
    QZ_REALVARIABLE& operator=(const QZ_REALVARIABLE&);
    QZ_REALVARIABLE& operator=(QZ_REALVARIABLE&&);
    ~QZ_REALVARIABLE() override;
    static const char* QZ_ContainerId();
    double v() const { return m_numeric; }
    double fv() const { return m_numeric; }
    bool IsVariable() const override { return true; }
    const char* KindName() const override;

protected:
    bool Accept(const QZ_Value& in, QZ_Value& out) const override;
};

class QZ_HOST_API QZ_PARTIALDERIVATIVE : public QZ_REALVARIABLE {
public:
    explicit QZ_PARTIALDERIVATIVE(bool init = true);
    QZ_PARTIALDERIVATIVE(const QZ_PARTIALDERIVATIVE&);
    QZ_PARTIALDERIVATIVE& operator=(const QZ_PARTIALDERIVATIVE&);
    QZ_PARTIALDERIVATIVE& operator=(QZ_PARTIALDERIVATIVE&&);
    ~QZ_PARTIALDERIVATIVE() override;
    static const char* QZ_ContainerId();
    const char* KindName() const override;
};

// Set properties: their value is a set value of one kind.
class QZ_HOST_API QZ_Set : public QZ_VarParam {
public:
    explicit QZ_Set(int setType);
    QZ_Set(const QZ_Set&);
    QZ_Set& operator=(const QZ_Set&);
    ~QZ_Set() override;
    const QZ_SetValue& v() const;
    const QZ_SetValue& fv() const { return v(); }
    int SetType() const { return m_setType; }

protected:
    bool Accept(const QZ_Value& in, QZ_Value& out) const override;
    int m_setType;
    QZ_SetValue m_empty;
};

class QZ_HOST_API QZ_INTEGERSET : public QZ_Set {
public:
    QZ_INTEGERSET();
    QZ_INTEGERSET(const QZ_INTEGERSET&);
    QZ_INTEGERSET& operator=(const QZ_INTEGERSET&);
    ~QZ_INTEGERSET() override;
    static const char* QZ_ContainerId();
    const char* KindName() const override;
};

class QZ_HOST_API QZ_STRINGSET : public QZ_Set {
public:
    explicit QZ_STRINGSET(bool init = true);
    QZ_STRINGSET(const QZ_STRINGSET&);
    QZ_STRINGSET& operator=(const QZ_STRINGSET&);
    ~QZ_STRINGSET() override;
    static const char* QZ_ContainerId();
    const char* KindName() const override;
};

// The name of a component list.
class QZ_HOST_API QZ_COMPONENTLISTNAME : public QZ_STRINGPARAMETER {
public:
    QZ_COMPONENTLISTNAME();
    QZ_COMPONENTLISTNAME(const QZ_COMPONENTLISTNAME&);
    QZ_COMPONENTLISTNAME& operator=(const QZ_COMPONENTLISTNAME&);
    ~QZ_COMPONENTLISTNAME() override;
    static const char* QZ_ContainerId();
    const char* KindName() const override;
};
