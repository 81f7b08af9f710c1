/*
 * Feeds keys, wheel turns and touches from the host's run loop into the input manager, while
 * drawing stays with GenericGLView. The view is registered as input listener from construction to
 * destruction.
 */
#include "dravo/iphone/MainGLView.h"

#include "dravo/core/Globals.h"
#include "dravo/input/InputManager.h"
#include "host/RunLoop.h"

namespace dravo
{

MainGLView::MainGLView(host::Window& window, const CreationSettings& settings)
    : GenericGLView(window, settings), m_contentScale(settings.contentScale)
{
    host::RunLoop::Main().SetInputListener(this);
}

MainGLView::~MainGLView()
{
    // The run loop was given a bare pointer to this view, so it must be taken back before the view
    // is gone.
    host::RunLoop::Main().SetInputListener(nullptr);
}

void MainGLView::keyChanged(host::PhoneKey key, bool pressed)
{
    GetGlobals()->GetInputManager().GetKeyboard().PostKey(static_cast<int>(key), pressed);
}

void MainGLView::wheelTurned(float notches)
{
    GetGlobals()->GetInputManager().GetMouse().PostWheel(notches);
}

void MainGLView::postTouch(EventType type, const host::Touch& touch) const
{
    // Scales by the window size, then divides by the content scale: 0.5 in a window 960 wide at
    // scale 2 gives 240. The content scale must not be zero.
    const float x = touch.x * window().Width() / m_contentScale;
    const float y = touch.y * window().Height() / m_contentScale;
    GetGlobals()->GetInputManager().GetPhone().PostTouch(0, type, touch.id, x, y, true);
}

}  // namespace dravo
