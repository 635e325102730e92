// A constant argument of a procedure call site: an integer, a real or a text
// given in the call itself rather than through a variable or parameter.
#pragma once
#include "host/qz_host_api.h"
#include <string>

class QZ_HOST_API ConstProcValue {
public:
    enum Kind : int { None = 0, IntegerKind = 1, RealKind = 2, TextKind = 3 };

    ConstProcValue();
    ConstProcValue(const ConstProcValue&);
    ConstProcValue(ConstProcValue&&) noexcept;
    ConstProcValue& operator=(const ConstProcValue&);
    ConstProcValue& operator=(ConstProcValue&&) noexcept;
    ~ConstProcValue();

    ConstProcValue& operator=(int value);
    ConstProcValue& operator=(double value);
    ConstProcValue& operator=(const char* value);  // null is taken as ""

    Kind GetKind() const { return m_kind; }
    // The constant in the kind asked for: an integer converts to a real and
    // back (a real truncated toward zero, 0 when it does not fit), a text
    // gives 0 and a number gives "".
    int Integer() const;
    double Real() const;
    const char* String() const;

private:
    Kind m_kind = None;
    int m_int = 0;
    double m_real = 0.0;
    std::string m_text;
};
