#pragma once

#include "Data/Components/BuiltinComponents.h"
#include "Data/Objects/IComponent.h"
#include "Data/Objects/ITriggerVolume.h"

/// Makes its object a box of the `TriggerManager`. The box stays until the manager is reset.
class TriggerComponent : public RuntimeComponent<CComponentBuiltinCollisionBox>, public ITriggerVolume
{
public:
    using RuntimeComponent::RuntimeComponent;

    void Init() override;
    bool Contains(const ombrel::core::vector3df& point) const override;

    /// The box as its owner's transform places it. Without a transform nothing is set; without data only the
    /// position is.
    void GetTransform(ombrel::core::vector3df& position, ombrel::core::vector3df& size,
                      ombrel::core::vector3df& rotation) const;
};
