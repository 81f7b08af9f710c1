/*
 * Lights a car's materials with the colour of the ground under its wheels. ComputeGroundTint only
 * moves m_groundTint, while UpdateGroundTint moves it and also writes it to the materials of the
 * detail level in use, or to the cockpit in the player's inside view. m_groundTintChanged links
 * one call to the next: it lets a settled tint skip the material writes, and it is set again when
 * a wanted node is missing.
 */
#include "Render/Car/RaceCar.h"

#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/RaceCarScene.h"
#include "ombrel/video/IVideoDriver.h"

using namespace ombrel;
using car_materials::ForEachMaterial;

namespace
{

using Tint = std::array<float, 4>;

void SetLightingZone(const scene::IMeshSceneNode* mesh, const Tint& tint)
{
    const vector3df factor(tint[0], tint[1], tint[2]);
    ForEachMaterial(
        mesh, [&](video::CMaterial& material) { car_materials::SetParameter(material, "LightingZoneFactor", factor); });
}

bool IsShown(const scene::ISceneNode* node)
{
    return node && node->isEffectivelyVisible();
}

}  // namespace

namespace
{

/// Halfway from the present tint to the mean colour under the four wheels.
Tint SmoothedGroundColour(const Tint& current, const CollisionBox& box)
{
    // Each channel moves on its own: from 1.0, over four wheels that sum to 2.0, the mean is 0.5
    // and the next tint 0.75.
    Tint next{};
    for (int k = 0; k < 4; ++k)
    {
        float target = 0.0f;
        for (int wheel = 0; wheel < kWheelCount; ++wheel)
            target += box.wheelColour[wheel][k];
        next[k] = current[k] + (target * 0.25f - current[k]) * 0.5f;
    }
    return next;
}

}  // namespace

void RaceCar::ComputeGroundTint()
{
    // After the race the tint jumps to plain white instead of easing towards it.
    m_groundTint = RaceCarGame::Get().IsPostRaceFlag() ? Tint{1.0f, 1.0f, 1.0f, 1.0f}
                                                       : SmoothedGroundColour(m_groundTint, GetBox());
}

void RaceCar::UpdateGroundTint()
{
    const video::IVideoDriver* driver = RaceCarGame::Get().GetVideoDriver();
    if (!driver || driver->getDriverType() == 0 || !m_visible)
        return;
    const bool inside = IsPlayer() && m_cockpitView;
    if (inside)
        UpdateCockpitLighting({0.0f, 0.0f, 0.0f, 0.0f}, false, true);
    const Tint next = SmoothedGroundColour(m_groundTint, GetBox());
    // Comes before the early return below, so the spotlight is written even when the tint has
    // settled.
    if (m_scene && m_scene->UsesCarLights() && !m_lowEndShaders)
        UpdateSpotlightParameters();
    if (next == m_groundTint && !m_groundTintChanged)
        return;
    // The flag outlives the last change by one call, so the parts get the final tint once more
    // before the writes stop.
    m_groundTintChanged = next != m_groundTint;
    m_groundTint = next;
    if (inside)
    {
        UpdateCockpitLighting(m_groundTint, true, false);
        return;
    }

    if (m_lodLevel >= 0 && m_lodLevel <= 2)
    {
        const int row = PartRow(m_lodLevel == 0   ? CarPart::BoxRes
                                : m_lodLevel == 1 ? CarPart::LowRes
                                                  : CarPart::MidRes);
        // A missing node keeps the flag set, so the next call gets past the early return and tries
        // again.
        if (!m_partNodes[row])
            m_groundTintChanged = true;
        else if (IsShown(m_partNodes[row].get()))
            SetLightingZone(m_partMeshes[row], m_groundTint);
        return;
    }
    if (m_lodLevel < 3)
        return;

    SetLightingZone(m_partMeshes[PartRow(CarPart::Body)], m_groundTint);
    for (const CarPart part : {CarPart::RearBumper, CarPart::RimFL})
        if (IsShown(m_partNodes[PartRow(part)].get()))
            SetLightingZone(m_partMeshes[PartRow(part)], m_groundTint);
    // Red alone drives the glow, held between 0.6 and 1.0: a red of 0.3 gives 0.6, 0.8 stays as it
    // is and 1.4 gives 1.0.
    const float glow = m_groundTint[0] > 1.0f ? 1.0f : std::max(0.6f, m_groundTint[0]);
    if (m_driverFigure == 1 && m_driverMesh && IsShown(m_driverFigureNode.get()))
        for (uint32_t i = 0; i < m_driverMesh->getMeshBufferCount(); ++i)
            if (const auto material = m_driverMesh->getMaterial(i))
                car_materials::SetParameter(*material, "VColorMult", glow);
    if (IsShown(m_partNodes[PartRow(CarPart::RimBlurFL)].get()))
        ForEachMaterial(m_partMeshes[PartRow(CarPart::RimBlurFL)], [glow](video::CMaterial& material) {
            car_materials::SetParameter(material, "VColorMult", glow);
        });
    const scene::ISceneNode* windows = m_partNodes[PartRow(CarPart::Windows)].get();
    // The four single windows are tinted only while the Windows node is absent or hidden.
    if (!windows || !windows->isVisible())
        for (const CarPart part :
             {CarPart::WindowFront, CarPart::WindowRear, CarPart::WindowLeft, CarPart::WindowRight})
            if (IsShown(m_partNodes[PartRow(part)].get()))
                SetLightingZone(m_partMeshes[PartRow(part)], m_groundTint);
    if (!windows)
        m_groundTintChanged = true;
    else if (IsShown(windows))
        SetLightingZone(m_partMeshes[PartRow(CarPart::Windows)], m_groundTint);
}
