// Containers of the host: models, ports and structures keep their registered
// properties in order and take part in the host's passes.
#pragma once
#include "host/qz_host_api.h"
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/qz_params.h"

class QZ_EquationType;
class QZ_PortType;
class QZ_ProcedureType;

class QZ_HOST_API QZ_Container : public QZ_Type {
public:
    QZ_Container();
    QZ_Container(const QZ_Container&);
    QZ_Container& operator=(const QZ_Container&);  // registrations stay with each object
    ~QZ_Container() override;

    int PropertyCount() const { return static_cast<int>(m_properties.size()); }
    QZ_Containable* Property(int i) const { return m_properties[static_cast<std::size_t>(i)]; }
    QZ_Containable* FindProperty(const char* name) const;  // ignoring case
    void AppendProperty(QZ_Containable* property);

    virtual void SetDims();
    virtual long ExecuteAssignments(int a, int b);
    // Gives an internal index set its value in sweep 0 or 1 of an assignment
    // pass. When that changes the set, the container's arrays declared over
    // it (its own, or its placeholders' objects) give back the keys, and
    // their elements, that the set no longer holds.
    void InitialiseInternalIndexSet(QZ_VarParamProp& set, const QZ_Value* value, int sweep);
    virtual QZ_COMPONENTLISTNAME* ComponentList();
    virtual QZ_VarParamProp* IsConnected();

    QZ_Container* AsContainer() override { return this; }
    const char* KindName() const override;

private:
    std::vector<QZ_Containable*> m_properties;
};

// Operator codes of the expressions handed to the host.
enum EOp : int { EOp_One = 1, EOp_Add = 19, EOp_Sub = 20, EOp_Mul = 21, EOp_Div = 22, EOp_Sqr = 40 };

class QZ_HOST_API QZ_ModelType : public QZ_Container {
public:
    QZ_ModelType();
    QZ_ModelType(const QZ_ModelType&);
    QZ_ModelType& operator=(const QZ_ModelType&);
    ~QZ_ModelType() override;

    // The last equation group number handed out so far.
    static int m_stLastGroup;

    virtual int SetUpEquations();
    virtual int JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** equations);
    virtual int Residuals(double* values, int first, int count);
    virtual int Jacobian(double* values, int first, int count);

    void SetGroupLimits(int group);
    void AddNonZero(QZ_VarParam& term);
    void AddEquation(const char* name, int& counter, int group);
    // An equation with an object of its own (a procedure equation): the host
    // takes a reference to it and keeps it. Defined in qz_procedure.cpp.
    void AddEquation(QZ_EquationType* equation, int& counter, int group);
    int SetLocalEqnCount(int count);
};

// Expression interface of a model: the prefix form of each residual.
class QZ_HOST_API QZ_ModelExtensions {
public:
    void ResetExpressions();
    void AddOp(EOp op, int equation);
    void AddTerm(double constant, int equation);
    void AddTerm(int constant, int equation);
    void AddTerm(QZ_VarParam& term, std::int64_t*& rowCursor, std::int64_t*& colCursor, int equation);
    // A residual whose value comes from output `number` (from 1) of a
    // procedure call; the terms that follow are its Jacobian columns.
    // Defined in qz_procedure.cpp.
    void AddProcExpression(QZ_ProcedureType* procedure, int number, int equation, const char* text);
};
class QZ_HOST_API QZ_ModelDiscontinuity {};
class QZ_HOST_API QZ_ModelExtensions2 {};

class QZ_HOST_API QZ_ModelTypeEx : public QZ_ModelType {
public:
    QZ_ModelTypeEx();
    QZ_ModelTypeEx(const QZ_ModelTypeEx&);
    QZ_ModelTypeEx& operator=(const QZ_ModelTypeEx&);
    ~QZ_ModelTypeEx() override;
    // Ends a procedure call site's equations (null: a call without outputs).
    // Defined in qz_procedure.cpp.
    void AddProcCall(QZ_ProcedureType* procedure, int group);
};

class QZ_HOST_API QZ_ModelTypeEx2 : public QZ_ModelTypeEx,
                        public QZ_ModelExtensions,
                        public QZ_ModelDiscontinuity,
                        public QZ_ModelExtensions2 {
public:
    QZ_ModelTypeEx2();
    QZ_ModelTypeEx2(const QZ_ModelTypeEx2&);
    QZ_ModelTypeEx2& operator=(const QZ_ModelTypeEx2&);
    ~QZ_ModelTypeEx2() override;
    using QZ_ModelExtensions::AddTerm;
    const char* KindName() const override;
};

class QZ_HOST_API QZ_PortType : public QZ_ModelType {
public:
    QZ_PortType();
    QZ_PortType(const QZ_PortType&);
    QZ_PortType& operator=(const QZ_PortType&);
    ~QZ_PortType() override;

    using QZ_Containable::HostPortType;
    virtual void DumpStructure();
    // Ports seen through this port: itself, and for a multiport its connections.
    virtual int PortCount(bool all) const;
    virtual QZ_Type* GetPort(int& index, bool all);
    virtual QZ_PortType* CreateConnectionPort(const char* name, unsigned int flags);
    virtual QZ_PortType* FindConnectionPort(const char* name);
    const char* KindName() const override;
};

class QZ_HOST_API QZ_PortTypeEx : public QZ_PortType, public QZ_ModelExtensions {
public:
    QZ_PortTypeEx();
    QZ_PortTypeEx(const QZ_PortTypeEx&);
    QZ_PortTypeEx& operator=(const QZ_PortTypeEx&);
    ~QZ_PortTypeEx() override;
};

class QZ_HOST_API QZ_StructureType : public QZ_ModelType {
public:
    QZ_StructureType();
    QZ_StructureType(const QZ_StructureType&);
    QZ_StructureType& operator=(const QZ_StructureType&);
    ~QZ_StructureType() override;
    const char* KindName() const override;
};

class QZ_HOST_API QZ_StructureTypeEx : public QZ_StructureType, public QZ_ModelExtensions, public QZ_ModelDiscontinuity {
public:
    QZ_StructureTypeEx();
    QZ_StructureTypeEx(const QZ_StructureTypeEx&);
    QZ_StructureTypeEx& operator=(const QZ_StructureTypeEx&);
    ~QZ_StructureTypeEx() override;
    void AddProcCall(QZ_ProcedureType* procedure, int group);  // as QZ_ModelTypeEx's
};

// A port that takes any number of connections; it keeps their names.
class QZ_HOST_API QZ_MULTIPORT_BaseType : public QZ_PortType {
public:
    QZ_MULTIPORT_BaseType();
    QZ_MULTIPORT_BaseType(const QZ_MULTIPORT_BaseType&);
    QZ_MULTIPORT_BaseType& operator=(const QZ_MULTIPORT_BaseType&);  // takes the connection names too
    ~QZ_MULTIPORT_BaseType() override;
    static const char* QZ_ContainerId();
    const char* QZ_DefaultDESCRIPTION() const override;
    bool ContainerDerivesFrom(const char* id) override;

    QZ_STRINGSET& ConnectionNames() { return m_connectionNames; }
    const char* KindName() const override;

protected:
    QZ_STRINGSET m_connectionNames;
};

namespace qzhost {
// What the base passes report, for tests that need a given base status.
struct BasePassLog {
    int assignmentCalls = 0;
    int lastA = 0, lastB = 0;
    int resetExpressionCalls = 0;
    int setLocalEqnCountCalls = 0;
    int lastLocalEqnCount = 0;
};
QZ_HOST_API BasePassLog& GetBasePassLog();
// Whether the host replaced the state of `container` through a placeholder's
// copy (qz_object_copy.h), its assignment not called, since the last time it
// was asked; asking forgets it. What the object learnt in the passes it ran
// before holds no more: a distribution asks in each equation pass. Only the
// object's own passes may ask: the answer is given once, so another caller
// would take it from them (a distribution's expression pass alone would then
// run on what its structure pass learnt before the copy). The host keeps the
// answer in a table of its own (the classes here keep their layout), which
// holds every object a copy went into, whether its type ever asks or not,
// until it is asked or released; its storage is the system's, outside the
// byte limit.
QZ_HOST_API bool TakeStateReplaced(const QZ_Container& container) noexcept;
// How many containers that table holds now (for tests).
QZ_HOST_API std::size_t StateReplacedHeld() noexcept;
// When set, the base structure pass returns this instead of its own count.
QZ_HOST_API void ForceBaseSetUpEquationsResult(bool enable, int result = 0);
QZ_HOST_API void ForceBaseJacPatternResult(bool enable, int result = 0);
}  // namespace qzhost
