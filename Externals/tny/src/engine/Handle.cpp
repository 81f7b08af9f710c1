/*
 * Keeps an object's reference count in step with the handles to it. Copying adds a reference and
 * destruction drops one, both through the registry under its read lock, and neither does anything
 * once the object or registry is gone. Moves and assignments only swap.
 */
#include "tny/Handle.h"

#include "engine/DataSource.h"
#include "engine/Emitter.h"
#include "engine/Registry.h"

#include <utility>

namespace tny
{

template <class Object>
Handle<Object>::Handle(const Handle& other)
    : m_id(other.m_id), m_generation(other.m_generation.load()), m_slot(other.m_slot), m_object(other.m_object),
      m_registry(other.m_registry)
{
    if (const auto registry = m_registry.lock())
        registry->With(*this, [](Object& object) { object.AddRef(); });
}

template <class Object>
Handle<Object>::Handle(Handle&& other) noexcept
{
    Swap(other);
}

template <class Object>
Handle<Object>& Handle<Object>::operator=(Handle other) noexcept
{
    // The previous object is released when the by-value parameter dies.
    Swap(other);
    return *this;
}

template <class Object>
Handle<Object>::~Handle()
{
    if (const auto registry = m_registry.lock())
        registry->With(*this, [](Object& object) { object.Release(); });
}

template <class Object>
void Handle<Object>::Swap(Handle& other) noexcept
{
    std::swap(m_id, other.m_id);
    m_generation = other.m_generation.exchange(m_generation);
    std::swap(m_slot, other.m_slot);
    std::swap(m_object, other.m_object);
    std::swap(m_registry, other.m_registry);
}

// Members are defined in this source file, so each handled type needs its instantiation here.
template class Handle<DataSource>;
template class Handle<Emitter>;

}  // namespace tny
