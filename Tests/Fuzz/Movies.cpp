// The menu player's movie reader: the SWF file, its tags and shapes, and the byte code of both script machines, which
// runs as the movie plays, is touched and is drawn without a screen.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/PlayerFuzzing.h"
#include "swfplayer/display/SpriteInstance.h"

namespace
{

constexpr int kLastFrameVisited = 50;

void Read(std::string_view input)
{
    using namespace swfplayer;
    const std::string path = fuzz::WriteScratchFile("movie.swf", input).string();
    cvuic::ExtensionFX surface;
    fuzz::LoadAndPlay(surface, path);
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
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &fuzz::StartPlayer, .read = &Read};
