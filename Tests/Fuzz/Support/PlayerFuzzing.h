#pragma once

#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/ExtensionFX.h"

#include <string>

/// What the fuzzers of the menu player share.
namespace fuzz
{

/// Starts the player with a host that drops the log and gives every font one face of Debian's, so that text is laid
/// out and its glyphs are drawn. Scripts get far fewer steps than a menu may take, so that a runaway one ends the
/// input quickly. A fuzzer of the player makes it its `setUp`.
inline void StartPlayer()
{
    class QuietHost final : public swfplayer::HostInterface
    {
    public:
        bool getFontFile(const swfplayer::FontRequest&, swfplayer::FontFile& file) override
        {
            file.path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
            return true;
        }

        void log(swfplayer::LogLevel, const char*) override {}
    };
    constexpr int kScriptStepLimit = 20'000;

    static QuietHost host;
    swfplayer::initialize({.hostInterface = &host});
    swfplayer::ScriptGuard::setStepLimit(kScriptStepLimit);
}

/// Loads the movie file into the surface and plays a few frames, each longer than any frame of a movie.
inline void LoadAndPlay(cvuic::ExtensionFX& surface, const std::string& path)
{
    constexpr int kLongerThanAnyFrameMs = 1000;
    constexpr int kFramesPlayed = 3;

    surface.load(path.c_str());
    surface.setViewport(0, 0, 1024, 768, swfplayer::ScaleMode::ShowAll);
    for (int frame = 0; frame < kFramesPlayed; ++frame)
        surface.update(kLongerThanAnyFrameMs, false);
}

}  // namespace fuzz
