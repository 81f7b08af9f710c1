#pragma once

#include "Data/Components/BuiltinComponents.h"
#include "Data/Components/SceneComponents.h"
#include "Data/Objects/IComponent.h"

/// Where an object stands. Every placed object has one.
class TransformComponent : public RuntimeComponent<CComponentBase>
{
public:
    using RuntimeComponent::RuntimeComponent;

    /// Enables or disables the whole object, as its data says.
    void Init() override;

    int GetInstanceId() const { return GetData().m_id; }
    bool IsVisible() const { return GetData().m_visible; }
    const ombrel::core::vector3df& GetPosition() const { return GetData().m_position; }
    /// Euler angles in degrees.
    const ombrel::core::vector3df& GetRotation() const { return GetData().m_rotation; }
    const ombrel::core::vector3df& GetScale() const { return GetData().m_scale; }

    /// Places a box of the object's own. Without `unscaledSize` only the position is set.
    void PlaceBox(const ombrel::core::vector3df* unscaledSize, ombrel::core::vector3df& position,
                  ombrel::core::vector3df& size, ombrel::core::vector3df& rotation) const;
};

class BuiltinBoxComponent : public RuntimeComponent<CComponentBuiltinBox>
{
public:
    using RuntimeComponent::RuntimeComponent;

    /// The box as its owner's transform places it. Without a transform nothing is set; without
    /// data only the position is.
    void GetBox(ombrel::core::vector3df& position, ombrel::core::vector3df& size,
                ombrel::core::vector3df& rotation) const;
};

// These only hold their data.
using EditorObjectComponent = RuntimeComponent<CComponentEditorObject>;
using ParamFloatComponent = RuntimeComponent<CComponentParamFloat>;

/// Changes the target speed of computer drivers inside its object's box. Without data every value is 0 or false.
class SpeedZoneInfoComponent : public RuntimeComponent<CComponentSpeedZoneInfo>
{
public:
    using RuntimeComponent::RuntimeComponent;

    float GetValue1() const { return GetData().m_float1; }
    /// The target speed inside the zone; negative for none.
    float GetValue2() const { return GetData().m_float2; }
    int GetValue3() const { return GetData().m_value1; }
    /// The driving direction that the zone belongs to: 0 both, 1 forward, 2 reversed.
    int GetVariant() const { return GetData().m_variant; }
    /// The tier of the cars it applies to; 0 for all.
    int GetValue4() const { return GetData().m_value2; }
    bool GetFlag1() const { return GetData().m_flag1; }
    bool GetFlag2() const { return GetData().m_flag2; }
    /// Copies the overrides; false, with `filters` untouched, without data.
    bool GetTierFilters(std::vector<CContainerTierFilters>& filters) const;
    bool GetCarFilters(std::vector<CContainerCarFilters>& filters) const;
};
