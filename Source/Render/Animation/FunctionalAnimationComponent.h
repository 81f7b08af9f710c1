#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"
#include "ombrel/core/vector3d.h"

#include <memory>

class IAnimator;

/// Moves the model of its game object (its `MeshComponent`'s node) between two points, with one of the value
/// animators' curves, once, looping or back and forth.
class FunctionalAnimationComponent : public RuntimeComponent<CComponentFunctionalAnimation>
{
public:
    explicit FunctionalAnimationComponent(GameObject& owner);
    ~FunctionalAnimationComponent() override;

    /// Starts the animation. The data's curve is one less than the animator's, so linear is stored as 0.
    void Init() override;
    /// Puts the model where the animation has got to.
    void Update(int dtMs) override;
    bool NeedsRegistration() const override { return true; }

    const ombrel::core::vector3df& GetValue() const { return m_value; }

private:
    ombrel::core::vector3df m_value;
    std::unique_ptr<IAnimator> m_animator;  ///< null when the data's curve does not exist
};
