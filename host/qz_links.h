// References and placeholders: a reference property is linked by the host to
// an instance held elsewhere; a placeholder stands for a separate object, its
// current object, which the host makes (on the type's request) and owns.
#pragma once
#include "host/qz_host_api.h"
#include <string>

#include "host/qz_container.h"

class QZ_HOST_API QZ_ExternalBase : public QZ_Containable {
public:
    explicit QZ_ExternalBase(QZ_Containable* linked = nullptr);
    QZ_ExternalBase(const QZ_ExternalBase&);
    QZ_ExternalBase& operator=(const QZ_ExternalBase&);
    ~QZ_ExternalBase() override;

    QZ_Containable* AddProperty(QZ_Container* owner, const char* name, const char* description, int direction,
                                bool final);
    QZ_Containable* ExternalLink() const { return m_link; }
    // Links the reference; refuses (false) an object whose type does not
    // derive from the reference's type name.
    bool Link(QZ_Type* target);
    void Unlink();
    const char* KindName() const override;

    virtual const char* ExternalTypeName() = 0;

private:
    QZ_Type* m_link = nullptr;
};

class QZ_HOST_API QZ_VirtualBase : public QZ_STRINGPARAMETER {
public:
    explicit QZ_VirtualBase(QZ_Type* current = nullptr);
    QZ_VirtualBase(const QZ_VirtualBase&) = delete;
    // Copies the string value, and the state of the other's current object
    // into this one's own (qz_object_copy.h), made as the type's default when
    // there is none yet; std::bad_alloc when it cannot be made or filled.
    QZ_VirtualBase& operator=(const QZ_VirtualBase&);
    ~QZ_VirtualBase() override;

    QZ_VarParamProp* AddProperty(QZ_Container* owner, const char* name, const char* description, int direction,
                                 bool final);
    QZ_Type* VirtualLink() const { return m_current; }
    // Makes `object` the current object; the placeholder holds a reference.
    void SetCurrent(QZ_Type* object);
    // Asks the type for its default object and makes it current; false when
    // the type made none.
    bool MakeDefaultCurrent();
    const char* KindName() const override;

    virtual QZ_Type* NewDefaultVirtual() = 0;
    virtual const char* VirtualBaseType() = 0;

private:
    QZ_Type* m_current = nullptr;
};

// A string parameter naming a global structure instance.
class QZ_HOST_API QZ_GlobalStructureRefBase : public QZ_STRINGPARAMETER {
public:
    explicit QZ_GlobalStructureRefBase(QZ_ModelType* structure = nullptr);
    QZ_GlobalStructureRefBase(const QZ_GlobalStructureRefBase&) = delete;
    QZ_GlobalStructureRefBase& operator=(const QZ_GlobalStructureRefBase&);
    ~QZ_GlobalStructureRefBase() override;

    // The global structure that the value names when it is registered and
    // compatible, else a placeholder structure made by the type.
    QZ_ModelType* Dereference();
    const char* KindName() const override;

    virtual QZ_ModelType* CreateDummyInstance() = 0;
    virtual bool CheckCompatibleStructureType(QZ_ModelType* model) = 0;

private:
    QZ_ModelType* m_dummy = nullptr;
};

namespace qzhost {
// Global structure instances, by name (ignoring case). Registering holds a reference.
QZ_HOST_API void RegisterGlobalStructure(const char* name, QZ_ModelType* structure);
QZ_HOST_API void ClearGlobalStructures();
QZ_HOST_API QZ_ModelType* FindGlobalStructure(const char* name);
}  // namespace qzhost
