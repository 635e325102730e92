/*
 * Stores a constant in all three forms at once, so the getters only read fields and never look at
 * the kind.
 */
#include "host/qz_const_proc_value.h"

#include <cmath>
#include <utility>

ConstProcValue::ConstProcValue() = default;
ConstProcValue::ConstProcValue(const ConstProcValue&) = default;
ConstProcValue::ConstProcValue(ConstProcValue&&) noexcept = default;
ConstProcValue& ConstProcValue::operator=(const ConstProcValue&) = default;
ConstProcValue& ConstProcValue::operator=(ConstProcValue&&) noexcept = default;
ConstProcValue::~ConstProcValue() = default;

ConstProcValue& ConstProcValue::operator=(int value) {
    m_kind = IntegerKind;
    m_int = value;
    // An integer also sets the real, so Real() of 3 is 3.0 without a conversion on read.
    m_real = value;
    m_text.clear();
    return *this;
}

ConstProcValue& ConstProcValue::operator=(double value) {
    m_kind = RealKind;
    m_real = value;
    // A real truncates toward zero only when it is finite and its magnitude is below 2^31: -3.7
    // gives -3, while NaN or 3e9 gives 0.
    m_int = (std::isfinite(value) && std::fabs(value) < 2147483648.0) ? static_cast<int>(value) : 0;
    m_text.clear();
    return *this;
}

ConstProcValue& ConstProcValue::operator=(const char* value) {
    m_kind = TextKind;
    m_int = 0;
    m_real = 0.0;
    m_text = value ? value : "";
    return *this;
}

int ConstProcValue::Integer() const { return m_int; }
double ConstProcValue::Real() const { return m_real; }
const char* ConstProcValue::String() const { return m_text.c_str(); }
