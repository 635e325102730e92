/*
 * Defines the reference to a global structure of type T, instantiated here for the generic
 * structure only. The host's base resolves the name. These members cast its result to T, build a
 * placeholder T, and test compatibility by type id.
 */
#include "generic/global_structure_ref.h"

#include "framework/lib_new.h"

template <class T>
QZ_GLOBALSTRUCTUREREFNAME<T>::QZ_GLOBALSTRUCTUREREFNAME() : QZ_GlobalStructureRefBase(nullptr) {}

template <class T>
QZ_GLOBALSTRUCTUREREFNAME<T>::~QZ_GLOBALSTRUCTUREREFNAME() = default;

template <class T>
QZ_GLOBALSTRUCTUREREFNAME<T>& QZ_GLOBALSTRUCTUREREFNAME<T>::operator=(const QZ_GLOBALSTRUCTUREREFNAME& o) {
    QZ_GlobalStructureRefBase::operator=(o);
    return *this;
}

// The base offers copy assignment only.
template <class T>
QZ_GLOBALSTRUCTUREREFNAME<T>& QZ_GLOBALSTRUCTUREREFNAME<T>::operator=(QZ_GLOBALSTRUCTUREREFNAME&& o) {
    // The cast selects the base's copy assignment, so o keeps its reference.
    QZ_GlobalStructureRefBase::operator=(static_cast<const QZ_GlobalStructureRefBase&>(o));
    return *this;
}

template <class T>
QZ_GLOBALSTRUCTUREREFNAME<T>::operator T&() {
    return *static_cast<T*>(Dereference());
}

template <class T>
T& QZ_GLOBALSTRUCTUREREFNAME<T>::operator*() {
    return *static_cast<T*>(Dereference());
}

template <class T>
QZ_ModelType* QZ_GLOBALSTRUCTUREREFNAME<T>::CreateDummyInstance() {
    // Passing construct true makes the new T register its members at once.
    return qz::LibNew<T>(true, static_cast<QZ_Container*>(nullptr));
}

template <class T>
bool QZ_GLOBALSTRUCTUREREFNAME<T>::CheckCompatibleStructureType(QZ_ModelType* model) {
    return model->ContainerDerivesFrom(T::QZ_ContainerId());
}

template class QZ_GLOBALSTRUCTUREREFNAME<QZ_GENERICSTRUCTURE>;
