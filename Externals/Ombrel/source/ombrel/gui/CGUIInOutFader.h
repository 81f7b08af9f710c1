/*
 * Declares the fader, which keeps two colour pairs: the one the caller set, and the one ordered
 * for the running fade. Both fade calls go through start(), which derives the second pair from the
 * first.
 */
#pragma once

#include "ombrel/gui/IGUIInOutFader.h"

namespace ombrel::gui
{

class CGUIInOutFader : public IGUIInOutFader
{
public:
    CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIInOutFader(environment, parent, id, rectangle)
    {
    }

    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    // Gives the second colour of the pair, so after the setColor() with one argument its alpha is
    // 0.
    video::SColor getColor() const override { return Color[1]; }
    void setColor(video::SColor color) override;
    void setColor(video::SColor source, video::SColor destination) override;
    void fadeIn(uint32_t timeMs) override { start(timeMs, FadingIn); }
    void fadeOut(uint32_t timeMs) override { start(timeMs, FadingOut); }
    bool isReady() const override;

private:
    enum EAction : int32_t
    {
        Idle = 0,
        FadingIn = 1,
        FadingOut = 2,
    };

    void start(uint32_t timeMs, EAction action);

    uint32_t StartTime = 0;  ///< ms of virtual time
    uint32_t EndTime = 0;
    EAction Action = Idle;
    // The first is where a fade in begins and a fade out ends. The defaults fade between opaque
    // and clear black.
    video::SColor Color[2] = {video::SColor(0, 0, 0, 255), video::SColor(0, 0, 0, 0)};
    video::SColor FullColor;   ///< at the start of the running fade
    video::SColor TransColor;  ///< at its end
};

}  // namespace ombrel::gui
