// An object of a host class that the library allocates (an array element of a
// host parameter or variable class, a placeholder's default parameter). It behaves as the host class in every
// operation; only its deleting destructor is the library's, so its memory goes
// back through the library's release operator like every other object the
// library makes.
#pragma once
#include "framework/lib_new.h"

namespace qz {

template <class T>
class LibraryOwned final : public T {
public:
    explicit LibraryOwned(bool init) : T(init) {}
    ~LibraryOwned() override = default;
    QZ_LIBRARY_ALLOCATION
};

}  // namespace qz
