// The menu player's movie reader: the SWF file, its tags and shapes, and the byte code of both script machines, which
// runs as the movie plays, is touched and is drawn without a screen.

#include "Fuzz/Support/FuzzInput.h"
#include "swfplayer/core/ScriptGuard.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/ExtensionFX.h"

namespace
{

/// Far fewer script steps than a menu may take, so that a runaway script ends the input quickly.
constexpr int kScriptStepLimit = 20'000;
constexpr int kLongerThanAnyFrameMs = 1000;
constexpr int kFramesPlayed = 3;
constexpr int kLastFrameVisited = 50;

/// Every font is one face of Debian's, so that text is laid out and its glyphs are drawn.
class QuietHost : public swfplayer::HostInterface
{
public:
    bool getFontFile(const swfplayer::FontRequest&, swfplayer::FontFile& file) override
    {
        file.path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        return true;
    }

    void log(swfplayer::LogLevel, const char*) override {}
};

QuietHost g_host;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialize();
    swfplayer::initialize({.hostInterface = &g_host});
    swfplayer::ScriptGuard::setStepLimit(kScriptStepLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace swfplayer;
    const std::string path = fuzz::WriteScratchFile("movie.swf", fuzz::Bytes(data, size)).string();
    cvuic::ExtensionFX surface;
    surface.load(path.c_str());
    surface.setViewport(0, 0, 1024, 768, ScaleMode::ShowAll);
    for (int frame = 0; frame < kFramesPlayed; ++frame)
        surface.update(kLongerThanAnyFrameMs, false);
    surface.setCursorState({100, 100, true}, 0);
    surface.setCursorState({100, 100, false}, 0);
    if (auto* root = objectCast<SpriteInstance>(surface.getRootHandle().getCharacter()))
    {
        root->gotoFrame(std::min(root->getFrameCount() - 1, kLastFrameVisited));
        root->gotoFrame(0);
        root->getBound();
    }
    surface.render();
    surface.unload();
    return 0;
}
