/*
 * Maps rectangles between the screen as the player sees it and the device's framebuffer, which may
 * be turned and have a margin. Going to the device adds the offset of the visible area and then
 * turns; going back undoes both in reverse order. Size, offset and margin are kept in screen
 * orientation, so a change of rotation has to turn them too.
 */
#include "ombrel/video/target/IFramebuffer.h"

#include <utility>

namespace ombrel::video
{
namespace
{

using Point = core::vector2d<int>;

/// Turns both corners within an area of that size, counter-clockwise, and keeps the smaller coordinates first.
core::rect<int> turn(core::rect<int> rect, core::dimension2d<int> size, uint32_t quarterTurns)
{
    // One turn takes (x, y) to (y, width - x). In an area of 100x50, (10, 5)-(30, 20) becomes (5,
    // 70)-(20, 90) in one of 50x100.
    for (uint32_t i = 0; i < quarterTurns; ++i)
    {
        rect = {rect.UpperLeft.Y, size.Width - rect.LowerRight.X, rect.LowerRight.Y, size.Width - rect.UpperLeft.X};
        std::swap(size.Width, size.Height);
    }
    return rect;
}

core::dimension2d<int> turn(const core::dimension2d<int>& size, uint32_t quarterTurns)
{
    return quarterTurns % 2 != 0 ? core::dimension2d<int>(size.Height, size.Width) : size;
}

}  // namespace

IFramebuffer::IFramebuffer(IVideoDriver* driver, const core::dimension2d<int>& size)
    : IRenderTarget(driver, size, E_ANTIALIASING_SETTING::None)
{
}

core::dimension2d<int> IFramebuffer::getFullSize() const
{
    return {m_size.Width + m_extraWidth, m_size.Height + m_extraHeight};
}

core::rect<int> IFramebuffer::getVisibleArea() const
{
    return {Point(m_offsetX, m_offsetY), m_size};
}

int IFramebuffer::getDeviceHeight() const
{
    return turn(getFullSize(), m_rotation).Height;
}

void IFramebuffer::screen2Device(core::rect<int>& rect) const
{
    rect = turn(rect + Point(m_offsetX, m_offsetY), getFullSize(), m_rotation);
}

void IFramebuffer::device2Screen(core::rect<int>& rect) const
{
    // The turns that are missing from a full circle undo the rotation, starting from the turned
    // size.
    rect = turn(rect, turn(getFullSize(), m_rotation), (4 - m_rotation) % 4) - Point(m_offsetX, m_offsetY);
}

void IFramebuffer::setVisibleArea(core::rect<int> area, const core::dimension2d<int>& fullSize)
{
    area.clipTo({Point(), fullSize});
    m_offsetX = area.UpperLeft.X;
    m_offsetY = area.UpperLeft.Y;
    m_size = area.getSize();
    m_extraWidth = fullSize.Width - m_size.Width;
    m_extraHeight = fullSize.Height - m_size.Height;
    m_dirty = true;
}

void IFramebuffer::setRotation(uint32_t quarterTurns)
{
    quarterTurns %= 4;
    core::rect<int> viewport = m_viewport;
    // Has to run while the old rotation and offset are still set.
    screen2Device(viewport);

    // Old turns forward, new turns back: from 0 to 1 that makes 3. Adding 4 keeps the unsigned
    // difference from wrapping.
    const uint32_t change = (4 + m_rotation - quarterTurns) % 4;
    setVisibleArea(turn(getVisibleArea(), getFullSize(), change), turn(getFullSize(), change));
    m_rotation = quarterTurns;

    device2Screen(viewport);
    setViewport(viewport);
}

void IFramebuffer::resize(const core::dimension2d<int>& fullSize)
{
    // Compared before setVisibleArea replaces m_size.
    const bool coveredAll = m_viewport == core::rect<int>(Point(), m_size);
    setVisibleArea(hasMargin() ? getVisibleArea() : core::rect<int>(Point(), fullSize), fullSize);
    setViewport(coveredAll ? core::rect<int>(Point(), m_size) : m_viewport);
}

}  // namespace ombrel::video
