#pragma once

#include "Data/Objects/IComponent.h"

using RuntimeComponentFactory = std::unique_ptr<IComponent> (*)(GameObject& owner);

template <class Component>
std::unique_ptr<IComponent> MakeRuntimeComponent(GameObject& owner)
{
    return std::make_unique<Component>(owner);
}

void RegisterRuntimeComponent(TypeHash hash, RuntimeComponentFactory factory);

/// Gives objects that are created from now on a `Component`, a RuntimeComponent, for each data
/// component of its kind. Those of BasicComponents.h are known from the start.
template <class Component>
void RegisterRuntimeComponent()
{
    RegisterRuntimeComponent(Component::kTypeHash, &MakeRuntimeComponent<Component>);
}

/// The component gets a copy of `data`, if any. Null when the hash has no runtime component.
std::unique_ptr<IComponent> CreateRuntimeComponent(TypeHash hash, GameObject& owner, const CComponent* data);
