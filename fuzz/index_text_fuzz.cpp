// Fuzz target: the index texts that name array elements ("3,\"a\")" and the
// like), read by a keyed array with integer and text keys and by the host's
// one-key text array.
//
// What must hold: reading stays inside the text; a text makes at most one
// element; and the name of an element, read back, finds that element (nothing
// new is made) and makes on an empty array an element of the same name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/keyed_array.h"
#include "host/qz_matrix.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

template <class Base>
class Array final : public Base {
public:
    QZ_Type* NewElement() override {
        ++made;
        return new QZ_Type();
    }
    int made = 0;
};

int Present(const QZ_Matrix& a) {
    int n = 0;
    for (int i = 0; i < a.ElementVector().Elements(); ++i) n += a.ElementVector().At(i) != nullptr;
    return n;
}

template <class Base>
void Check(const char* text) {
    Array<Base> a;
    a.CreateMissingArrayElement(text);
    Require(a.made <= 1 && Present(a) == a.made);
    if (a.made == 0) return;
    int slot = 0;
    while (!a.ElementVector().At(slot)) ++slot;
    const std::string name = a.ElementVector().At(slot)->Name();
    Require(name.size() >= 2 && name.front() == '(' && name.back() == ')');
    const int slots = a.ElementVector().Elements();
    a.CreateMissingArrayElement(name.c_str() + 1);
    Require(a.made == 1 && a.ElementVector().Elements() == slots);
    Array<Base> fresh;
    fresh.CreateMissingArrayElement(name.c_str() + 1);
    Require(fresh.made == 1 && fresh.ElementVector().Elements() == 1);
    Require(name == fresh.ElementVector().At(0)->Name());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text ends where the data ends, without a terminator to lean on
    // beyond it: a copy exactly as long, the terminator its last byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check<QZ_BASE_IS>(text.c_str());
    Check<QZ_BASE_SSI>(text.c_str());
    Check<QZ_BASE_S>(text.c_str());
    Check<QZ_BASE_I>(text.c_str());
    return 0;
}
