/*
 * Turns camera objects of the loaded scene into zone placements and hands each to both zone
 * holders, the intro's and the result screens'. The components act once, in PostInit, and must be
 * registered before their objects are created.
 */
#include "Render/Camera/PreviewCameraComponent.h"

#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObject.h"
#include "Render/Camera/PreviewCameraZones.h"

namespace
{

PreviewCameraData MakePlacement(const GameObject& owner, const CameraZoneData& data)
{
    PreviewCameraData placement;
    placement.type = data.m_value1;
    placement.keepTarget = data.m_flag1;
    placement.randomView = data.m_flag2;
    placement.viewIndex = data.m_value2;
    placement.zoneValue = data.m_float;
    // Without a transform the position and rotation keep their defaults, and a position of (0, 0,
    // 0) asks for a point beside the road.
    if (const TransformComponent* transform = owner.GetComponent<TransformComponent>())
    {
        placement.position = transform->GetPosition();
        placement.rotation = transform->GetRotation();
    }
    return placement;
}

}  // namespace

void PreviewCameraComponent::PostInit()
{
    const PreviewCameraData placement = MakePlacement(GetOwner(), GetData());
    // Both holders look the trigger up by m_cameraId, so the id must name an object that carries
    // the trigger volume.
    PreviewCameraTriggers::GetInstance().AddZone(GetData().m_cameraId, placement);
    PreviewCameraManager::GetInstance().AddZone(GetData().m_cameraId, placement);
}

void PreviewCameraZoneComponent::PostInit()
{
    const PreviewCameraData placement = MakePlacement(GetOwner(), GetData());
    PreviewCameraManager::GetInstance().AddZone(GetData().m_cameraId, placement);
    PreviewCameraTriggers::GetInstance().AddZone(GetData().m_cameraId, placement);
}

void RegisterPreviewCameraComponents()
{
    RegisterRuntimeComponent<PreviewCameraComponent>();
    RegisterRuntimeComponent<PreviewCameraZoneComponent>();
}
