#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Kestrow::XcbReply {

// An xcb reply, freed as xcb asks (with free) when it goes.
template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Owned<T> own(T* reply)
{
    return Owned<T>(reply, &std::free);
}

// The atom of the name; unless `create`, none when the server has no such atom yet.
inline xcb_atom_t atom(xcb_connection_t* c, const char* name, bool create = false)
{
    const auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, create ? 0 : 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace Kestrow::XcbReply
