// The state that a host reads of an object, as text, walked through what the
// host knows of it rather than through the type's fields: every registered
// property by its name within the object, with its kind, its value, whether
// the user gave it and, for a parameter or variable, its numeric value; a
// reference's link; a placeholder's current object; an array's key sets and
// every element it holds. Two objects whose texts are equal hold the same.
#pragma once

#include <cstdio>
#include <string>

#include "host/qz_container.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_params.h"

namespace qztest {

inline void AppendStateOf(const std::string& path, QZ_Containable& property, std::string& out) {
    out += path + " [" + property.KindName() + ']';
    if (auto* value = dynamic_cast<QZ_VarParamProp*>(&property)) {
        if (value->HasValue()) out += " = " + value->AssignedValue().ToText();
        if (value->IsUserGiven()) out += " (user)";
    }
    if (auto* number = dynamic_cast<QZ_VarParam*>(&property)) {
        char text[40];
        std::snprintf(text, sizeof text, " n %.17g", number->NumericValue());
        out += text;
    }
    if (auto* reference = dynamic_cast<QZ_ExternalBase*>(&property))
        out += " -> " + (reference->ExternalLink() ? reference->ExternalLink()->FullName() : std::string("none"));
    out += '\n';
    if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(&property)) {
        if (QZ_Type* current = placeholder->VirtualLink()) AppendStateOf(path + '*', *current, out);
        return;
    }
    if (auto* array = dynamic_cast<QZ_Matrix*>(&property)) {
        for (int k = 0; k < array->KeyCount(); ++k)
            out += path + " keys " + std::to_string(k) + ' ' + array->KeySet(k).ToText() + '\n';
        const QZ_LongPtrVectorOwnsData& elements = array->ElementVector();
        for (int i = 0; i < elements.Elements(); ++i)
            if (QZ_Type* element = elements.At(i)) AppendStateOf(path + element->Name(), *element, out);
        return;
    }
    if (QZ_Container* container = property.AsContainer())
        for (int i = 0; i < container->PropertyCount(); ++i)
            if (QZ_Containable* inner = container->Property(i); inner != &property)
                AppendStateOf(path + '.' + inner->Name(), *inner, out);
}

// The state of a model, its properties named from the model on ("VALUE*(2)").
inline std::string StateOf(QZ_Container& model) {
    std::string out;
    for (int i = 0; i < model.PropertyCount(); ++i)
        if (QZ_Containable* property = model.Property(i); property != &model)
            AppendStateOf(property->Name(), *property, out);
    return out;
}

}  // namespace qztest
