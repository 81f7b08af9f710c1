#pragma once

#include "ombrel/video/target/IRenderTarget.h"

namespace ombrel::video
{

/// The render target of a screen. Its size is the visible area as the player sees it; the device's framebuffer may be
/// turned against that, and may have a margin around it.
class IFramebuffer : public IRenderTarget
{
public:
    void screen2Device(core::rect<int>& rect) const;
    void device2Screen(core::rect<int>& rect) const;

    /// Quarter turns, 0 to 3. The visible area and the viewport stay on the same device pixels.
    void setRotation(uint32_t quarterTurns);
    uint32_t getRotation() const { return m_rotation; }
    bool isSideways() const { return (m_rotation & 1) != 0; }

    /// Follows a new size, margin included, given in screen orientation.
    void resize(const core::dimension2d<int>& fullSize);

    bool hasMargin() const { return m_extraWidth != 0 || m_extraHeight != 0; }

    /// The visible area inside the full size.
    core::rect<int> getVisibleArea() const;

    /// Rows of the device's framebuffer.
    int getDeviceHeight() const;

protected:
    IFramebuffer(IVideoDriver* driver, const core::dimension2d<int>& size);

    /// Clamps the area into the full size and makes the rest the margin.
    void setVisibleArea(core::rect<int> area, const core::dimension2d<int>& fullSize);

private:
    core::dimension2d<int> getFullSize() const;

    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_extraWidth = 0;
    int m_extraHeight = 0;
    uint32_t m_rotation = 0;
};

}  // namespace ombrel::video
