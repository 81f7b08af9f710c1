/*
 * Turns a touch on a numbered surface into a posted event, dropping surfaces out of range and
 * converting positions given in points to pixels.
 */
#include "dravo/input/Controllers.h"

#include "dravo/app/App.h"

namespace dravo
{

void IPhoneController::PostTouch(int surface, EventType type, int touchId, float x, float y, bool inPoints)
{
    if (surface < 0 || surface >= std::ssize(GetTouchSurfaces()))
        return;

    TouchEvent event{{}, surface, touchId, {static_cast<int16_t>(x), static_cast<int16_t>(y)}};
    if (const App* app = App::GetInstance(); app && inPoints)
        event.position = app->ToPixelCoordinates({x, y});
    Post(type, event);
}

}  // namespace dravo
