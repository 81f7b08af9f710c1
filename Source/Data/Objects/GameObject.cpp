/*
 * Forwards an object's life cycle to the components it owns, in the order in which they were
 * added. Lookups by hash go through the same list, so with two components of one hash only the
 * first is found.
 */
#include "Data/Objects/GameObject.h"

#include "Data/KeyedList.h"

#include <algorithm>

void GameObject::Init()
{
    // A component may disable the object here, as the transform does; the remaining ones are still
    // initialised.
    for (const auto& component : m_components)
        component->Init();
}

void GameObject::PostInit()
{
    for (const auto& component : m_components)
        component->PostInit();
}

void GameObject::Update(int dtMs)
{
    if (!m_enabled)
        return;
    for (const auto& component : m_components)
    {
        if (component->IsEnabled())
            component->Update(dtMs);
    }
}

void GameObject::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const auto& component : m_components)
        component->SetEnabled(enabled);
}

bool GameObject::NeedsRegistration() const
{
    return std::ranges::any_of(m_components, &IComponent::NeedsRegistration);
}

void GameObject::AddComponent(std::unique_ptr<IComponent> component)
{
    m_components.push_back(std::move(component));
}

IComponent* GameObject::GetComponent(TypeHash hash) const
{
    const auto* found = FindBy(m_components, &IComponent::GetTypeHash, hash);
    return found ? found->get() : nullptr;
}
