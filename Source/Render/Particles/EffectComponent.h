#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"

#include <memory>
#include <vector>

class CZoltEffect;

/// Runs a particle effect at the place of its game object.
class EffectComponent : public RuntimeComponent<CComponentEffect>
{
public:
    explicit EffectComponent(GameObject& owner);
    ~EffectComponent() override;

    /// Each call starts one more effect, if the data names any.
    void Init() override;
    void UpdateEffects(float dtMs);

private:
    void PlaceEffects();

    std::vector<std::unique_ptr<CZoltEffect>> m_effects;
};
