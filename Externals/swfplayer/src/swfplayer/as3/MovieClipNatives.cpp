/*
 * Binds the script methods of movie clips to native functions, and makes and constructs clips. The
 * table sends each call through onClip(), which turns `this` into a clip and does nothing for
 * another object, so the natives behind it can rely on a valid clip.
 */
#include "swfplayer/as3/DisplayNatives.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/display/TimelineNatives.h"
#include "swfplayer/movie/MovieDefImpl.h"

namespace swfplayer
{

namespace
{

/// Makes a native of a function that needs a movie clip as `this`.
template <void (*Method)(SpriteInstance&, const FunctionCall&)>
void onClip(const FunctionCall& fn)
{
    if (auto* clip = fn.thisAs<SpriteInstance>())
        Method(*clip, fn);
}

/// Takes pairs of a frame, counted from 0, and a function.
void addFrameScript(SpriteInstance& clip, const FunctionCall& fn)
{
    // A last frame without a function is left out: five arguments make two pairs.
    for (int i = 0; i + 1 < fn.nargs; i += 2)
        clip.addFrameScript(fn.arg(i).toInt(), fn.arg(i + 1));
}

constexpr NativeMethod kMethods[] = {
    {"addFrameScript", onClip<addFrameScript>},
    {"startDrag", onClip<spriteStartDrag>},
    {"stopDrag", onClip<spriteStopDrag>},
    {"play", onClip<spritePlay>},
    {"stop", onClip<spriteStop>},
    {"gotoAndPlay", onClip<spriteGotoAndPlay>},
    {"gotoAndStop", onClip<spriteGotoAndStop>},
    {"nextFrame", onClip<spriteNextFrame>},
    {"prevFrame", onClip<spritePrevFrame>},
};

}  // namespace

NativeMethods getMovieClipMethods()
{
    return kMethods;
}

ASObject* createEmptySpriteInstance(Player* player)
{
    return player->createSpriteInstance(*MovieDefImpl::createEmpty(player), nullptr, nullptr, 0);
}

void spriteConstructor(const FunctionCall& fn)
{
    // Frame 0 is the clip's first, so its tags take effect while the clip is being constructed.
    if (auto* clip = fn.thisAs<SpriteInstance>())
        clip->executeFrameTags(0, false);
}

}  // namespace swfplayer
