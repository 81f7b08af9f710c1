#pragma once

#include <vector>

/// The screen plugged into the phone. A desktop has none unless one is set. For the run loop's thread.
namespace host
{

struct ScreenMode
{
    int width = 0;  ///< pixels
    int height = 0;
};

/// With the phone's own.
int ScreenCount();

/// Empty while no screen is plugged in.
const std::vector<ScreenMode>& ExternalScreenModes();

/// Plugs a screen in, or with no modes unplugs it, and tells the delegate.
void SetExternalScreen(std::vector<ScreenMode> modes);

}  // namespace host
