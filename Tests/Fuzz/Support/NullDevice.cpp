/*
 * Builds a single engine device on the first call and returns that same device afterwards.
 */
#include "Fuzz/Support/NullDevice.h"

#include "Dravo/Support/TestApp.h"
#include "ombrel/CDravoDevice.h"

#include <cstdlib>

namespace fuzz
{

ombrel::IDevice& NullDevice()
{
    static const boost::intrusive_ptr<ombrel::IDevice> device = [] {
        // SDL takes its drivers from the environment when it starts, so both are set before the
        // app is made; the 1 replaces values already there.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        static test::RunningApp app;
        dravo::CreationSettings settings = app.App().GetCreationSettings();
        settings.rendererApi = 0;
        app.App().SetCreationSettings(settings);
        return boost::intrusive_ptr<ombrel::IDevice>(ombrel::createDevice(app.App()));
    }();
    return *device;
}

}  // namespace fuzz
