// The root of every host object: reference counting, dependency notices, the
// identity of a property (name, description, direction, flags) and its value.
#pragma once
#include "host/qz_host_api.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/qz_compact_text.h"
#include "host/qz_value.h"

class QZ_Container;
class QZ_VarParamProp;

// Property directions of the host.
enum QZ_Direction : int { QZ_DIR_NONE = 0, QZ_DIR_INPUT = 4, QZ_DIR_OUTPUT = 8 };

// Arrays hold one property object per element, by the million: the members of
// the classes below and of QZ_VarParam are ordered so that each class's own
// members fill the tail of its base (tests/host_object_test.cpp pins the size).
class QZ_HOST_API QZ_PtrVectorObject {
public:
    QZ_PtrVectorObject();
    QZ_PtrVectorObject(const QZ_PtrVectorObject&);
    QZ_PtrVectorObject& operator=(const QZ_PtrVectorObject&);
    virtual ~QZ_PtrVectorObject();

    long AddRef();
    long Release();  // destroys the object when the last reference goes
    long RefCount() const { return m_refs; }

private:
    std::int32_t m_refs = 0;
};

// Something that can be told that a property it depends on changed or went away.
class QZ_HOST_API QZ_Update : public QZ_PtrVectorObject {
public:
    QZ_Update();
    QZ_Update(const QZ_Update&);
    QZ_Update& operator=(const QZ_Update&);
    ~QZ_Update() override;
    virtual void DependencyChanged(QZ_VarParamProp* source);
    virtual void DependencyGone(QZ_VarParamProp* source);
};

// Anything that can be registered as a property of a container.
class QZ_HOST_API QZ_Containable : public QZ_Update {
public:
    QZ_Containable();
    QZ_Containable(const QZ_Containable&);
    QZ_Containable& operator=(const QZ_Containable&);  // identity stays, nothing to copy
    ~QZ_Containable() override;

    const char* Name() const { return m_name.c_str(); }
    void SetName(const char* name);
    const char* Description() const { return m_rare ? m_rare->description.c_str() : ""; }
    bool HasDescription() const { return m_hasDescription; }
    const char* UnitExpression() const { return m_rare ? m_rare->unit.c_str() : ""; }
    int Direction() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    bool IsFinal() const { return m_final; }
    bool IsToBeExported() const { return m_exported; }
    void UnsetIsToBeExported() { m_exported = false; }
    void HostPortType(int type) { m_hostPortType = type; }
    int HostPortType() const { return m_hostPortType; }

    // The container this was registered on, and the object it lives in when
    // that is not a container (an array holding its element, a placeholder
    // holding its current object).
    QZ_Container* RegisteredOn() const { return m_registeredOn; }
    QZ_Containable* Parent() const { return m_parent; }
    void SetParent(QZ_Containable* parent) { m_parent = parent; }
    std::string FullName() const;  // "D1.SECTION(1).ELEMENTLENGTH"
    // The full name appended to `out`: a caller that names millions of
    // properties reuses one buffer and allocates nothing per name.
    void AppendFullName(std::string& out) const;

    virtual const char* KindName() const;
    virtual QZ_Container* AsContainer() { return nullptr; }

protected:
    void Register(QZ_Container* owner, const char* name, const char* description, const char* unit,
                  int direction, bool final);

    // What few properties have, made when first needed: a description or
    // unit, and the dependents of a property that carries a value.
    struct Rare {
        std::string description, unit;
        std::vector<QZ_Update*> dependents;
    };
    Rare* RareParts() const { return m_rare.get(); }
    Rare& MakeRareParts();

private:
    int m_direction = QZ_DIR_NONE;
    QZ_CompactText m_name;
    std::unique_ptr<Rare> m_rare;
    QZ_Container* m_registeredOn = nullptr;
    QZ_Containable* m_parent = nullptr;
    int m_hostPortType = 0;
    bool m_hasDescription = false;
    bool m_final = false;
    bool m_exported = true;
};

// A property that carries a value: a parameter, a variable, a set, an array.
class QZ_HOST_API QZ_VarParamProp : public QZ_Containable {
public:
    QZ_VarParamProp();
    QZ_VarParamProp(const QZ_VarParamProp&);
    QZ_VarParamProp& operator=(const QZ_VarParamProp&);  // copies the value
    ~QZ_VarParamProp() override;

    // A type's assignment. A value that the user gave is kept; the result is
    // 1 then, 0 when the value was taken and negative when it does not fit.
    int Assign(const QZ_Value& value);
    int Assign(const QZ_Value* value) { return value ? Assign(*value) : -1; }
    // What the user typed: it wins over every assignment of a type. The
    // result is 0 when the value was taken and negative, the value left as it
    // was, when it does not fit (a parameter's valid list refuses it too) or
    // when the host has no memory for it (under its limit, qz_alloc.h).
    int SetUserValue(const QZ_Value& value);
    void ClearUserValue();
    bool IsUserGiven() const { return m_userGiven; }
    bool HasValue() const { return m_hasValue; }
    const QZ_Value& AssignedValue() const { return m_value; }

    void AddDependent(QZ_Update* dependent);
    void RemoveDependent(QZ_Update* dependent);

protected:
    // Converts a value to this property's kind; false when it cannot.
    virtual bool Accept(const QZ_Value& in, QZ_Value& out) const;
    // Checks a user's value once converted, and may write it as the property
    // holds it; false refuses it. Takes every value here.
    virtual bool AcceptFromUser(QZ_Value& value) const;
    virtual void ValueStored() {}
    void NotifyDependents();

    bool m_hasValue = false;
    QZ_Value m_value;
    bool m_userGiven = false;

private:
    int Store(const QZ_Value& value, bool fromUser);
};

// A property type of the host: registers itself on a container.
class QZ_HOST_API QZ_Type : public QZ_VarParamProp {
public:
    QZ_Type();
    QZ_Type(const QZ_Type&);
    QZ_Type& operator=(const QZ_Type&);
    ~QZ_Type() override;

    QZ_VarParamProp* AddProperty(QZ_Container* owner, const char* name, const char* description,
                                 int direction, bool final);
    QZ_VarParamProp* AddProperty(QZ_Container* owner, const char* name, const char* description,
                                 const char* unitExpression, int direction, bool final);

    static const char* QZ_ContainerId();
    virtual const char* QZ_DefaultDESCRIPTION() const;
    virtual bool ContainerDerivesFrom(const char* id);
};

namespace qzhost {
// Counts every change of a stored value; the host repeats assignment passes
// until it stands still.
QZ_HOST_API std::uint64_t ValueChangeCount();

// Net changes of a stretch of work on this thread: between Begin and End, the
// first change of each property notes the value it had; End returns how many
// properties end with a value other than the one noted. A value that a pass
// replaces and then puts back (a default later narrowed by another
// statement) is no change. Journals do not nest: Begin restarts it. Begin
// returns false, with no journal, when the host has no room for one.
QZ_HOST_API bool BeginValueJournal();
QZ_HOST_API std::size_t EndValueJournal();
}  // namespace qzhost
