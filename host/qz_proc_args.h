// The argument interface of a procedure object: how the host walks one call
// site's arguments into the object (twice: a sizing pass, then a storing
// pass) and how the object declares the call's equations.
//
// Per argument, in order, exactly one of
//   Argument(QZ_VarParam&)               a scalar variable or parameter;
//   Argument() + SetDimensionSize(n)...  an array: one size per dimension,
//              + Element(e)...           then one Element per element;
//   Argument(int | double | const char* | QZ_IntegerSetIter& | QZ_StringSetIter&)
//                                        a constant;
// then LastArgument().
#pragma once
#include "host/qz_host_api.h"
#include <cstdint>

class QZ_VarParam;
class QZ_IntegerSetIter;
class QZ_StringSetIter;
class QZ_ModelTypeEx;
class QZ_StructureTypeEx;

class QZ_HOST_API QZ_DynamicProcExtensions {
public:
    QZ_DynamicProcExtensions();
    QZ_DynamicProcExtensions(const QZ_DynamicProcExtensions&);
    QZ_DynamicProcExtensions& operator=(const QZ_DynamicProcExtensions&);
    virtual ~QZ_DynamicProcExtensions();

    virtual void Argument() = 0;
    virtual void Argument(QZ_VarParam& p) = 0;
    virtual void Argument(double value) = 0;
    virtual void Argument(QZ_IntegerSetIter& it) = 0;
    virtual void Argument(int value) = 0;
    virtual void Argument(QZ_StringSetIter& it) = 0;
    virtual void Argument(const char* value) = 0;
    virtual void LastArgument() = 0;

    // Structure pass: opens the call's group, adds its equations to
    // `equationCount` and returns its non-zero count.
    virtual int NZAndEqnContribution(QZ_StructureTypeEx* structure, int group, int& equationCount) = 0;
    virtual int NZAndEqnContribution(QZ_ModelTypeEx* model, int group, int& equationCount) = 0;
    // Expression pass: adds the call's equations and their terms.
    virtual void CreateEquationsAndSetGroup(int group, int tag, std::int64_t*& rows, std::int64_t*& cols,
                                            int& counter, QZ_StructureTypeEx* structure, const char* text,
                                            int value) = 0;
    virtual void CreateEquationsAndSetGroup(int group, int tag, std::int64_t*& rows, std::int64_t*& cols,
                                            int& counter, QZ_ModelTypeEx* model, const char* text, int value) = 0;

    virtual void SetDimensionSize(std::int64_t size) = 0;
    virtual void Element(QZ_VarParam& element) = 0;
};
