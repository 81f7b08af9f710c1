#pragma once

#include "host/MoviePlayerController.h"

/// The system's film view controller, held to the one landscape orientation that the game is shown in.
class LandscapeMoviePlayerViewController : public host::MoviePlayerViewController
{
public:
    using host::MoviePlayerViewController::MoviePlayerViewController;

    /// Only orientation 3, the phone's top to the left.
    bool ShouldAutorotateToInterfaceOrientation(host::DeviceOrientation orientation) const override
    {
        return orientation == host::DeviceOrientation::LandscapeLeft;
    }
};
