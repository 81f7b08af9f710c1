#pragma once

#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"

/// A camera object of the race intro: it adds its zone to the intro's zones and then to the result screens'.
class PreviewCameraComponent : public RuntimeComponent<CComponentPreviewCamera>
{
public:
    using RuntimeComponent::RuntimeComponent;
    void PostInit() override;
};

/// A camera object of the result screens: it adds its zone to theirs and then to the intro's.
class PreviewCameraZoneComponent : public RuntimeComponent<CComponentRaceEndCamera>
{
public:
    using RuntimeComponent::RuntimeComponent;
    void PostInit() override;
};

/// Lets objects created from now on carry the two components.
void RegisterPreviewCameraComponents();
