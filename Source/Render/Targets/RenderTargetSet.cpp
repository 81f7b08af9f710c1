/*
 * Creates the off-screen targets for the reflection, mirror and specular passes, each under its
 * own option. The first GetInstance call builds the set; a target whose option is off keeps its
 * slot but stays uncreated. The car mirror is made and released on request, and releasing a target
 * that was never created does nothing.
 */
#include "Render/Targets/RenderTargetSet.h"

#include "GameOptions/GameOptions.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

using namespace ombrel;
using video::E_ANTIALIASING_SETTING;

namespace
{

constexpr int kReflectionDivisor = 4;
constexpr int kMirrorLongSide = 256;
constexpr int kMirrorLargeWindow = 1024;
constexpr core::dimension2d<int> kReflectionMapSize{256, 192};

}  // namespace

// The driver must exist before the first call: without one the constructor returns early, and
// later calls do not run it again.
RenderTargetSet& RenderTargetSet::GetInstance()
{
    static RenderTargetSet set;
    return set;
}

core::dimension2d<int> RenderTargetSet::GetMirrorSize(core::dimension2d<int> window)
{
    const int longer = std::max(window.Width, window.Height);
    const int shorter = std::min(window.Width, window.Height);
    if (longer <= 0)
        return {};
    // A 1280x720 window gives 256x144; an 800x480 one gives 200x120. Multiplying before dividing
    // keeps the integer ratio from collapsing to zero. The long side becomes the width even for an
    // upright window.
    const int longSide = longer >= kMirrorLargeWindow ? kMirrorLongSide : longer / kReflectionDivisor;
    return {longSide, longSide * shorter / longer};
}

RenderTargetSet::RenderTargetSet()
{
    video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (!driver)
        return;
    const core::dimension2d<int> window = RenderServices::Get().GetWindowSize();
    const core::dimension2d<int> quarter{window.Width / kReflectionDivisor, window.Height / kReflectionDivisor};
    // Create reads this driver option for its colour texture, so the override must last through
    // all the calls below.
    const video::CScopedDriverOption noMipmaps(*driver, video::EDO_CREATE_MIPMAPS, false);
    constexpr uint32_t kBoth = TextureRenderTarget::kDepthAndColour;

    if (!GameOptions::GetBoolValue("use_low_end_shaders", false))
        m_targets[kReflection].Create("S1Refl_RTT", true, quarter, E_ANTIALIASING_SETTING::None, kBoth, false);
    if (GameOptions::GetBoolValue("use_interior_view", false))
        m_targets[kMirror].Create("MRefl_RTT", true, GetMirrorSize(window), E_ANTIALIASING_SETTING::None, kBoth, false);
    if (GameOptions::GetBoolValue("use_specular_glow", false))
        m_targets[kSpecular].Create("SpecularRTT", true, quarter, E_ANTIALIASING_SETTING::None, kBoth, true);
    if (GameOptions::GetBoolValue("use_road_reflection_rtt", true))
        m_targets[kReflectionMap].Create("RTT_refl", true, kReflectionMapSize, E_ANTIALIASING_SETTING::None, kBoth,
                                         true);
}

RenderTargetSet::~RenderTargetSet()
{
    // The index is unsigned, so it is tested before it is decremented: the body sees 4 down to 0.
    for (size_t index = kCount; index-- > 0;)
        m_targets[index].Release();
}

void RenderTargetSet::CreateCarMirrorTarget()
{
    if (!GameOptions::GetBoolValue("use_menu_car_mirror", true))
        return;
    m_targets[kCarMirror].Create("CarMirrorRTT", false, RenderServices::Get().GetWindowSize(),
                                 E_ANTIALIASING_SETTING::None, TextureRenderTarget::kDepthAndColour, true);
}

void RenderTargetSet::ReleaseAll()
{
    for (TextureRenderTarget& target : m_targets)
        target.Release();
}
