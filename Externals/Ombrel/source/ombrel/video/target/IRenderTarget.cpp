/*
 * Holds the state that render targets share (size, viewport and antialiasing) and translates
 * antialiasing settings into names and sample counts through one table. A viewport change reaches
 * the driver at once only when this target is the one being drawn into; otherwise the rectangle is
 * just stored. The sample count is worked out on demand from the setting and the driver's limit.
 */
#include "ombrel/video/target/IRenderTarget.h"

#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

struct SAntialiasing
{
    const char* name;
    uint32_t samples;
};

const SAntialiasing& describe(E_ANTIALIASING_SETTING setting)
{
    static constexpr SAntialiasing kSettings[] = {{"None", 0}, {"2X", 2},   {"4X", 4},        {"4XR", 4},
                                                  {"8X", 8},   {"16X", 16}, {"Inherited", 0}, {"unknown", 0}};
    // The table follows the order of the enum, and a value past its end lands on the last entry:
    // Invalid is 255, so min(255, 7) picks "unknown".
    return kSettings[std::min(static_cast<size_t>(setting), std::size(kSettings) - 1)];
}

}  // namespace

E_ANTIALIASING_SETTING toAntialiasingSetting(int value)
{
    const bool valid = value >= 0 && value < static_cast<int>(E_ANTIALIASING_SETTING::Inherited);
    return valid ? static_cast<E_ANTIALIASING_SETTING>(value) : E_ANTIALIASING_SETTING::Invalid;
}

const char* getAntialiasingSettingName(E_ANTIALIASING_SETTING setting)
{
    return describe(setting).name;
}

uint32_t getSampleCount(E_ANTIALIASING_SETTING setting)
{
    return describe(setting).samples;
}

IRenderTarget::IRenderTarget(IVideoDriver* driver, const core::dimension2d<int>& size,
                             E_ANTIALIASING_SETTING antialiasing)
    : m_driver(driver), m_size(size), m_viewport({0, 0}, size), m_antialiasing(antialiasing)
{
}

void IRenderTarget::setViewport(const core::rect<int>& viewport)
{
    core::rect<int> clamped = viewport;
    clamped.clipTo({{0, 0}, m_size});

    // The open batch was collected under the old viewport, so it has to be flushed before
    // m_viewport changes.
    const bool current = m_driver->getRenderTarget() == this;
    if (current)
        m_driver->flushOpenBatch();
    m_viewport = clamped;
    if (current)
        m_driver->setViewportImpl(m_viewport);
}

uint32_t IRenderTarget::getEffectiveSampleCount() const
{
    return std::min<uint32_t>(getSampleCount(m_antialiasing), m_driver->getCapabilities().maxSamples);
}

}  // namespace ombrel::video
