/*
 * Decides which of the car's part nodes are drawn. UpdatePartsVisibility works out one flag for
 * each part row from the level of detail, lamps, window damage and cockpit view, and writes them
 * to the nodes at the end. SetPartsVisibility serves the modes: some go through that calculation,
 * others switch nodes directly until it next runs. m_visible and m_lodLevel must be up to date
 * before the calculation, which only reads them. Part nodes may be null, so the loops test each
 * one.
 */
#include "Render/Car/RaceCar.h"

#include "Render/Car/CarShadow.h"

#include "Render/Car/RaceCarScene.h"
#include "ombrel/scene/ISceneNode.h"

using namespace ombrel;

namespace
{

/// Menu and race cars alike, at the levels for their reflection maps and after.
constexpr uint8_t kBodyPanelsLevel = 6;
constexpr uint8_t kMenuLevel = 11;
constexpr uint8_t kSpotlitLevel = 17;
constexpr uint8_t kRaceLevel = 14;

}  // namespace

void RaceCar::UpdatePartsVisibility()
{
    if (!m_rootNode)
        return;
    // Only the root is switched off here; the parts keep their own flags until the next full pass.
    if (!m_visible)
    {
        m_rootNode->setVisible(false);
        return;
    }
    // While m_keepHidden is set the root is not switched on, but the parts below still get their
    // flags.
    if (!m_keepHidden)
        m_rootNode->setVisible(true);

    const RaceCarGame& game = RaceCarGame::Get();
    const int lod = m_lodLevel;
    // A car with a MidRes node shows it at level 2 and the full parts from level 3. A car without
    // one uses the full parts from level 2, so that level is never left empty.
    const bool hasMid = m_partNodes[PartRow(CarPart::MidRes)] != nullptr;
    const bool full = hasMid ? lod > 2 : lod > 1;
    const bool mid = hasMid && lod == 2;
    const bool headlights = HasRacerFlag(RacerFlag::Headlights);
    // The second showroom mode lights the lamps only of a car without a scene. Night needs a
    // scene, so a menu car never gets it.
    const bool lit = m_scene ? headlights : headlights || game.IsSecondShowroomMode();
    const bool night = m_scene && headlights;
    const bool brake = HasRacerFlag(RacerFlag::Braking) || game.IsSecondShowroomMode();
    const bool cockpitPlayer = IsPlayer() && m_cockpitView;
    int windowSum = 0;
    for (int stage : m_windowDamage)
        windowSum += stage;
    // Four stages of -1 add up to -4 and keep the single Windows part. One stage raised to 0 gives
    // -3 and brings in the four separate windows instead.
    const bool windowsDamaged = windowSum != -4;

    // Without a cockpit model the cockpit view falls through to the outside parts.
    if (m_cockpitView && m_cockpitModel)
    {
        m_cockpitModel->setVisible(true);
        for (const auto& node : m_partNodes)
            if (node)
                node->setVisible(false);
        return;
    }
    if (m_cockpitModel)
        m_cockpitModel->setVisible(false);

    // The figure can show at level 2 even where the full parts do not, and it brings the
    // DriverSeat part with it.
    const bool figureShown = m_driverFigure == 1 && lod > 1;
    if (m_driverFigureNode)
        m_driverFigureNode->setVisible(m_driverVisible && (IsPlayer() || full || figureShown));
    // Group 0 is left out on purpose of this loop: its visibility is not governed by the level
    // here.
    for (int group = 1; group < static_cast<int>(m_groupNodes.size()); ++group)
        if (m_groupNodes[group])
            m_groupNodes[group]->setVisible(group <= 2 ? full : mid);

    std::array<bool, kCarPartCount> shown{};
    // Fills `count` consecutive rows, so the order of CarPart matters: four rows from RimFL must
    // be the four rims. A row that no call names stays false and is hidden. The Glow rows follow
    // the lamps at any level, while HeadlightL and BacklightL also need a level above 1.
    const auto set = [&shown](CarPart first, int count, bool value) {
        for (int row = PartRow(first); row < PartRow(first) + count; ++row)
            shown[row] = value;
    };
    set(CarPart::Body, 1, full);
    set(CarPart::MidRes, 1, mid);
    set(CarPart::LowRes, 1, lod == 1);
    set(CarPart::BoxRes, 1, lod == 0);
    set(CarPart::Interior, 1, HasRacerFlag(RacerFlag::ModelsLoaded) && full);
    set(CarPart::ParticleWheelFL, 4, full && !cockpitPlayer);
    set(CarPart::DriverSeat, 1, figureShown || (full && m_nearDetail));
    set(CarPart::JumpDamage, 1, full && m_nearDetail);
    set(CarPart::GlowBacklightL, 2, brake);
    set(CarPart::GlowHeadlightL, 2, lit);
    set(CarPart::GlowNightlightL, 2, night);
    set(CarPart::ParticleFireL, 2, IsPlayer() && !m_lowEndShaders);
    set(CarPart::HeadlightL, 2, lod > 1 && lit);
    set(CarPart::BacklightL, 2, lod > 1 && (brake || night));
    set(CarPart::WindowFront, 4, full && windowsDamaged);
    set(CarPart::Windows, 1, full && !windowsDamaged);
    set(CarPart::Hood, 3, full);
    set(CarPart::RimFL, 4, full);
    set(CarPart::WheelFL, 4, full && m_nearDetail);
    set(CarPart::WindowsMid, 4, mid);
    set(CarPart::RimFLMid, 4, mid);
    set(CarPart::WheelFLMid, 4, mid && m_nearDetail);

    for (int row = 0; row < kCarPartCount; ++row)
        if (m_partNodes[row])
            m_partNodes[row]->setVisible(shown[row]);
}

void RaceCar::SetPartsVisibility(PartsMode mode)
{
    const auto showParts = [this](bool visible) {
        for (const auto& node : m_partNodes)
            if (node)
                node->setVisible(visible);
    };
    switch (mode)
    {
    case PartsMode::BodyPanelsOnly:
        for (int row = 0; row < kCarPartCount; ++row)
            if (m_partNodes[row])
                m_partNodes[row]->setVisible(m_defaultVisible[row]);
        SetMaterialLevel(kBodyPanelsLevel);
        break;
    case PartsMode::Normal:
        UpdatePartsVisibility();
        // The menu test comes first, so a menu car gets 11 whatever its scene says; only then do
        // car lights choose between 17 and 14.
        SetMaterialLevel(IsMenuCar() ? kMenuLevel : m_scene && m_scene->UsesCarLights() ? kSpotlitLevel : kRaceLevel);
        break;
    case PartsMode::Hidden:
        showParts(false);
        if (m_shadow)
            m_shadow->setVisible(false);
        if (m_spotlights)
            m_spotlights->setVisible(false);
        break;
    case PartsMode::Shown:
        if (m_spotlights)
            m_spotlights->Update();
        UpdatePartsVisibility();
        break;
    case PartsMode::CockpitHidden:
    case PartsMode::CockpitShown:
        if (m_cockpitModel)
            m_cockpitModel->setVisible(mode == PartsMode::CockpitShown);
        break;
    case PartsMode::LightsOnly:
        // The parts go first and the spotlights come on after; the shadow stays as it was.
        showParts(false);
        if (m_spotlights)
            m_spotlights->setVisible(true);
        break;
    case PartsMode::Restored:
        UpdatePartsVisibility();
        UpdateShadow();
        break;
    }
}

// Takes effect at once, but the next UpdatePartsVisibility combines the flag with the level of
// detail, so a figure shown here can be hidden again on a distant car.
void RaceCar::SetDriverVisible(bool visible)
{
    m_driverVisible = visible;
    if (m_driverFigureNode)
        m_driverFigureNode->setVisible(visible);
}
