#pragma once

#include "HandleTable.h"

#include <cstdint>

namespace cvwebtools
{

/// The object that a handle number names, of the core type's handle type; null when stale. The caller's handle
/// holds a reference, so the object lives while the caller uses it.
template <class Core>
Core* ResolveHandle(uint32_t number)
{
    return static_cast<Core*>(HandleTable::Get().Resolve(number, Core::kHandleType));
}

/// The copy, assignment and destruction of the public handles.
template <class Core>
void CopyHandle(uint32_t& to, uint32_t from)
{
    to = from;
    HandleTable::Get().AddHandleReference(from, Core::kHandleType);
}

template <class Core>
bool ReleaseHandle(uint32_t& number)
{
    const uint32_t released = number;
    number = 0;
    return HandleTable::Get().ReleaseHandleReference(released, Core::kHandleType);
}

template <class Core>
void AssignHandle(uint32_t& to, uint32_t from)
{
    if (to == from)
        return;
    ReleaseHandle<Core>(to);
    CopyHandle<Core>(to, from);
}

}  // namespace cvwebtools
