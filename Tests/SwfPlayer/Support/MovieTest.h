#pragma once

#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/ExtensionFX.h"

#include <filesystem>

namespace swfplayer
{

/// The whole player with one surface, and nothing to draw with. A test fails when it leaves pooled blocks behind.
class MovieTest : public testing::Test
{
protected:
    MovieTest();
    ~MovieTest() override;

    /// Loads a fixture, or the file at an absolute path, and runs its first frame. Throws when it cannot.
    SpriteInstance& load(const std::filesystem::path& file);
    /// Runs whole frames.
    void step(int frames = 1);
    /// The movie clip at that path. Throws when there is none.
    SpriteInstance& clip(const char* path);
    /// The log since the last call.
    std::string takeLog() { return std::exchange(host.text, {}); }

    RecordingHost host;
    std::unique_ptr<cvuic::ExtensionFX> surface;
};

}  // namespace swfplayer
