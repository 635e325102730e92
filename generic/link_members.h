// The members of the generic connection and the generic control signal: user
// notes and a source and a destination port. The two types differ only in
// their port type and in what is done to a port once it is registered.
#pragma once
#include <utility>

#include "host/qz_container.h"

namespace qz {

// Member-wise assignment. From an rvalue the ports move; the user notes, a
// host parameter, are copied either way.
template <class Link, class Source>
void AssignLinkMembers(Link& link, Source&& o) {
    link.USERNOTES = o.USERNOTES;
    link.SOURCE = std::forward<Source>(o).SOURCE;
    link.DEST = std::forward<Source>(o).DEST;
}

// Registers the members on `owner` in their order; `registered` is given each
// port right after its registration.
template <class Link, class PortRegistered>
void RegisterLinkMembers(Link& link, QZ_Container* owner, PortRegistered registered) {
    link.USERNOTES.AddProperty(owner, "USERNOTES", nullptr, QZ_DIR_NONE, false);
    registered(link.SOURCE.AddProperty(owner, "SOURCE", nullptr, QZ_DIR_INPUT, false));
    registered(link.DEST.AddProperty(owner, "DEST", nullptr, QZ_DIR_OUTPUT, false));
}

}  // namespace qz
