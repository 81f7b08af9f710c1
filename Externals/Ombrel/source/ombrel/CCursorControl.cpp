/*
 * Reads the mouse position from the framework on each call, and scales it by the window size that
 * was stored at construction.
 */
#include "ombrel/CCursorControl.h"

#include "dravo/input/Mouse.h"

namespace ombrel
{

core::vector2di CCursorControl::getPosition() const
{
    const dravo::PixelPosition position = m_mouse.GetPosition();
    return {position.x, position.y};
}

core::vector2df CCursorControl::getRelativePosition() const
{
    // Either side being 0 makes the area 0, so this one test guards both divisions below.
    if (m_windowSize.getArea() == 0)
        return {};
    // Both operands become floats before the division; with integers, 200 of 800 pixels would give
    // 0 instead of 0.25.
    const core::dimension2df size(m_windowSize);
    return core::vector2df(getPosition()) / core::vector2df(size.Width, size.Height);
}

}  // namespace ombrel
