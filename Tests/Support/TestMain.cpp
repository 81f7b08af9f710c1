#include "Support/TestFiles.h"

#include <gmock/gmock.h>

#include <cstdlib>

/// Every test program runs with a home of its own, and without a display or a sound card.
int main(int argc, char** argv)
{
    const test::TempDir home;
    setenv("SPEEDHALL_HOME", home.Path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
