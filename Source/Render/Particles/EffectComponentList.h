#pragma once

#include "App/Core/LazySingleton.h"

#include <cstddef>
#include <vector>

class EffectComponent;

/// The running effect components of the current scene, which updates them every frame and frees the list at its end.
class EffectComponentList : public LazySingleton<EffectComponentList>
{
public:
    /// A component is listed once, however often it is added.
    void Add(EffectComponent& component);
    void Remove(EffectComponent& component) { std::erase(m_components, &component); }
    size_t Size() const { return m_components.size(); }
    void Update(float dtMs);

private:
    std::vector<EffectComponent*> m_components;
};
