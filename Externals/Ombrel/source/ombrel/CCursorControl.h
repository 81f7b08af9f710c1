#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/vector2d.h"

namespace dravo
{
class Mouse;
}

namespace ombrel
{

/// Tells where the mouse is. The platform neither moves nor hides the pointer, so the setters have no effect.
class CCursorControl : public IReferenceCounted
{
public:
    CCursorControl(const dravo::Mouse& mouse, core::dimension2di windowSize) : m_mouse(mouse), m_windowSize(windowSize)
    {
    }

    /// In pixels.
    core::vector2di getPosition() const;
    /// In fractions of the window's size at the device's creation.
    core::vector2df getRelativePosition() const;
    void setPosition(const core::vector2di& /*pixels*/) {}
    void setPosition(const core::vector2df& /*fractions*/) {}

    bool isVisible() const { return true; }
    void setVisible(bool) {}

private:
    const dravo::Mouse& m_mouse;
    core::dimension2di m_windowSize;
};

}  // namespace ombrel
