// Iteration over a string set value, in the set's order:
//   for (QZ_StringSetIter it(set); it.Next();) use(it.v());
#pragma once
#include "host/qz_host_api.h"
#include "host/qz_value.h"

class QZ_HOST_API QZ_StringSetIter {
public:
    explicit QZ_StringSetIter(const QZ_SetValue& set) : m_set(&set) {}
    bool Next() { return ++m_pos < m_set->Size(); }
    const char* v() const { return m_set->String(m_pos); }
    const char* fv() const { return v(); }

private:
    const QZ_SetValue* m_set;
    int m_pos = -1;
};
