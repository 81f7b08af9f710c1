/*
 * Turns a billboard plate towards the camera and hangs an optional row of digits beneath it.
 * Registering works out the corners from the active camera, lays the counter out from them and
 * lists the plate as entry 1 and the counter as entry 2, the numbers by which renderInternal tells
 * them apart. SetCounterValue fills the cells, while setSize sets their height from the distance
 * last given, so a new distance shows in the size only after the next setSize.
 */
#include "Render/Nameplates/NameplateNode.h"

#include "Render/Nodes/RenderServices.h"
#include "Scenes/BaseScene.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace ombrel;

namespace
{

constexpr float kCounterHeightFactor = 0.45f;      ///< of the plate's height
constexpr float kCounterGrowthPerMetre = 0.0015f;  ///< 0.15 over the plates' farthest distance of 100 m
constexpr float kFeetPerMetre = 3.28084f;
// Seven digits and a unit fill the eight cells exactly.
constexpr int kMaxDigits = 7;

// A vector of no length has no direction and cannot be divided by its length; the fallback is
// returned as it is, not normalised.
core::vector3df NormalisedOr(const core::vector3df& v, const core::vector3df& fallback)
{
    const float length = v.getLength();
    return length > 0.0f ? v / length : fallback;
}

}  // namespace

NameplateNode::NameplateNode(video::IVideoDriver& driver, scene::ISceneNode* parent, const core::vector3df& position,
                             const core::dimension2df& size, video::SColor first, video::SColor second,
                             int32_t renderLayer, bool withCounter)
    : CBillboardSceneNode(driver, -1, position, size, first, second, video::E_BUFFER_USAGE::None, 1, false),
      m_renderLayer(renderLayer)
{
    if (parent)
        parent->addChild(this);
    if (!withCounter)
        return;
    const video::TexturePtr glyphs = driver.getTextureManager()->getTexture(kCounterTexture);
    m_counter = std::make_unique<LEDDisplayNode>(driver, glyphs, kGlyphCount, kCellCount,
                                                 m_size.Height * kCounterHeightFactor, first, second);
    m_counter->SetGlyph(0, 0);
    m_counter->SetGlyph(1, kBlankGlyph);
    m_counter->SetGlyph(2, kDefaultUnitGlyph);
}

NameplateNode::~NameplateNode() = default;

void NameplateNode::setSize(const core::dimension2df& size)
{
    // The counter grows with distance against the plate: at 100 m its factor is 0.15 + 0.45 = 0.6,
    // so a plate 1.5 high gets cells 0.9 high.
    CBillboardSceneNode::setSize(size);
    if (m_counter)
        m_counter->SetCellHeight(
            size.Height * (static_cast<float>(m_counterDistance) * kCounterGrowthPerMetre + kCounterHeightFactor));
}

void NameplateNode::SetCounterValue(int value, int distance)
{
    m_counterDistance = distance;
    const int units = RenderServices::Get().UsesDefaultUnits() ? 1 : 0;
    // Converted before the comparison below, so the stored value is in the unit shown; 100 m
    // becomes 328 ft, the fraction being cut off. The unit is compared too, since a switch of
    // units must redraw even an equal number.
    if (units == 0)
        value = static_cast<int>(static_cast<float>(value) * kFeetPerMetre);
    if (!m_counter || (value == m_counterValue && units == m_counterUnits))
        return;
    m_counterUnits = units;
    m_counterValue = value;
    uint32_t cell = 0;
    if (value < 0)
        m_counter->SetGlyph(cell++, kMinusGlyph);
    // Widened first, because the lowest int has no positive counterpart in its own type.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    // Example: -42 in default units fills the cells with glyphs 10, 4, 2, 11 and then four blanks,
    // which clear what a longer number left there.
    for (size_t i = 0; i < digits.size() && i < static_cast<size_t>(kMaxDigits) && cell < kCellCount; ++i)
        m_counter->SetGlyph(cell++, static_cast<uint32_t>(digits[i] - '0'));
    // A minus sign and seven digits take up all the cells, and the unit is then left out.
    if (cell >= kCellCount)
        return;
    m_counter->SetGlyph(cell++, units == 1 ? kDefaultUnitGlyph : kOtherUnitGlyph);
    while (cell < kCellCount)
        m_counter->SetGlyph(cell++, kBlankGlyph);
}

bool NameplateNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* manager = getSceneManager();
    const scene::CCameraSceneNode* camera = manager ? manager->getActiveCamera().get() : nullptr;
    if (!camera)
        return false;
    const core::vector3df position = getWorldPosition();
    const core::vector3df eye = camera->getWorldPosition();
    if (BaseScene::s_currentKind == static_cast<int>(SceneKind::Track) && position.Y - eye.Y > kMaxHeightAboveCamera)
        return true;

    core::vector3df back = eye - camera->getTarget();
    if (const float length = back.getLength(); length > 0.0f && !std::isnan(length))
        back /= length;
    const core::vector3df vertical(0.0f, 1.0f, 0.0f);
    // For a camera whose back is (0, 0, 1), right is (1, 0, 0) and the next cross product is (0,
    // -1, 0), pointing down. Swapping the operands would turn the plate over.
    const core::vector3df right = NormalisedOr(vertical.cross(back), vertical);
    const core::vector3df down = NormalisedOr(right.cross(back), right.cross(back));
    const core::vector3df across = getRotation() * (right * (m_size.Width * 0.5f));
    const core::vector3df tall = getRotation() * (down * (m_size.Height * 0.5f));
    const Corners corners{position + across + tall, position + across - tall, position - across + tall,
                          position - across - tall};
    writeCorners(corners, -back);
    manager->addToRenderList(*this, part, getMaterial(0).get(), 1, static_cast<scene::E_RENDER_LIST>(m_renderLayer));

    if (m_counter)
    {
        // Starts at the plate's lower corner and passes the downward direction as `up`, so the
        // cells extend below the plate and do not cover it. Corner 0 lies across from corner 2,
        // and corner 3 above it.
        m_counter->Layout(corners[2], NormalisedOr(corners[0] - corners[2], right),
                          NormalisedOr(corners[2] - corners[3], down), -back);
        manager->addToRenderList(*this, part, m_counter->GetMaterial().get(), 2,
                                 static_cast<scene::E_RENDER_LIST>(m_renderLayer));
    }
    return true;
}

void NameplateNode::renderInternal(int32_t data)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!driver)
        return;
    if (data == 2)
    {
        if (m_counter)
            m_counter->Render(*driver);
        return;
    }
    if (data == 1)
        drawQuad(*driver);
}
