/*
 * Covers a rectangle with a colour that changes over a span of virtual time. Starting a fade fixes
 * its times and direction and picks the start and end colours; draw() then works out the mix from
 * the clock, so no step per frame is stored. A finished fade in goes idle and draws nothing, while
 * a finished fade out goes on drawing its end colour.
 */
#include "ombrel/gui/CGUIInOutFader.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::gui
{

void CGUIInOutFader::setColor(video::SColor color)
{
    video::SColor opaque = color;
    opaque.A = 255;
    video::SColor clear = color;
    clear.A = 0;
    setColor(opaque, clear);
}

void CGUIInOutFader::setColor(video::SColor source, video::SColor destination)
{
    Color[0] = source;
    Color[1] = destination;
    // The stored pair is turned round for a fade out. When idle, only Color changes, and start()
    // applies it later.
    if (Action == FadingIn)
    {
        FullColor = source;
        TransColor = destination;
    }
    else if (Action == FadingOut)
    {
        FullColor = destination;
        TransColor = source;
    }
}

void CGUIInOutFader::start(uint32_t timeMs, EAction action)
{
    StartTime = timer::getVirtualTime();
    EndTime = StartTime + timeMs;
    Action = action;
    // Action must be set before this call, because setColor() picks FullColor and TransColor by
    // it.
    setColor(Color[0], Color[1]);
}

bool CGUIInOutFader::isReady() const
{
    // At exactly EndTime the fade still counts as running.
    return timer::getVirtualTime() > EndTime;
}

void CGUIInOutFader::draw()
{
    if (!Visible || Action == Idle)
        return;
    const uint32_t now = timer::getVirtualTime();
    if (now > EndTime && Action == FadingIn)
    {
        Action = Idle;
        return;
    }
    // The share of FullColor left, falling from 1 to 0. A 400 ms fade begun at 1000 has (1400 -
    // 1100) / 400 = 0.75 at time 1100. A fade of zero length keeps 0, which also avoids dividing
    // by zero.
    float d = 0.0f;
    if (now <= EndTime && EndTime != StartTime)
        d = float(EndTime - now) / float(EndTime - StartTime);
    if (video::IVideoDriver* driver = Environment->getVideoDriver())
        driver->draw2DRectangle(FullColor.getInterpolated(TransColor, d), AbsoluteRect, &ClipRect);
    IGUIElement::draw();
}

void CGUIInOutFader::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addColor("FullColor", FullColor);
    out->addColor("TransColor", TransColor);
}

void CGUIInOutFader::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    FullColor = in->getColor("FullColor");
    TransColor = in->getColor("TransColor");
}

}  // namespace ombrel::gui
