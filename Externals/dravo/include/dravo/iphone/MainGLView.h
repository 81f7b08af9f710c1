#pragma once

#include "dravo/event/CoreEvent.h"
#include "dravo/iphone/GenericGLView.h"
#include "host/Input.h"

namespace dravo
{

/// The view of the device's own screen: it also posts the player's input to the input devices.
class MainGLView final : public GenericGLView, public host::InputListener
{
public:
    MainGLView(host::Window& window, const CreationSettings& settings);
    ~MainGLView() override;

    void touchesBegan(const host::Touch& touch) override { postTouch(IET_TOUCHPAD_BEGAN, touch); }
    void touchesMoved(const host::Touch& touch) override { postTouch(IET_TOUCHPAD_MOVED, touch); }
    void touchesEnded(const host::Touch& touch) override { postTouch(IET_TOUCHPAD_ENDED, touch); }
    void keyChanged(host::PhoneKey key, bool pressed) override;
    void wheelTurned(float notches) override;

private:
    void postTouch(EventType type, const host::Touch& touch) const;

    float m_contentScale = 1.0f;  ///< pixels per point
};

}  // namespace dravo
