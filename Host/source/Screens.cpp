/*
 * Keeps the modes of the external screen in one file-wide list, whose emptiness alone decides the
 * screen count, and tells the application delegate through the main run loop when the list is set.
 */
#include "host/Screens.h"

#include "host/RunLoop.h"

namespace host
{
namespace
{

constinit std::vector<ScreenMode> g_externalModes;

}  // namespace

int ScreenCount()
{
    return g_externalModes.empty() ? 1 : 2;
}

const std::vector<ScreenMode>& ExternalScreenModes()
{
    return g_externalModes;
}

void SetExternalScreen(std::vector<ScreenMode> modes)
{
    g_externalModes = std::move(modes);
    // Tests the stored list, since modes has just been moved from.
    RunLoop::Main().PostToDelegate(g_externalModes.empty() ? &ApplicationDelegate::handleScreenDisconnectNotification
                                                           : &ApplicationDelegate::handleScreenConnectNotification);
}

}  // namespace host
