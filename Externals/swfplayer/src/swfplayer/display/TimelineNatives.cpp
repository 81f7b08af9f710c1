#include "swfplayer/display/TimelineNatives.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"

namespace swfplayer
{

namespace
{

constexpr float kNoDragLimit = 9999.0f;

bool hasFrameArgument(const FunctionCall& fn, const char* method)
{
    if (fn.nargs < 1)
        logError("error: %s needs one arg\n", method);
    return fn.arg(0).isString() || (fn.arg(0).isNumber() && !std::isnan(fn.arg(0).toNumber()));
}

}  // namespace

void spritePlay(SpriteInstance& clip, const FunctionCall&)
{
    clip.setPlayState(PlayState::Play);
}

void spriteStop(SpriteInstance& clip, const FunctionCall&)
{
    clip.setPlayState(PlayState::Stop);
}

void spriteGotoAndPlay(SpriteInstance& clip, const FunctionCall& fn)
{
    if (hasFrameArgument(fn, "sprite_goto_and_play") && clip.gotoFrameByString(fn.arg(0).toString()))
        clip.setPlayState(PlayState::Play);
}

void spriteGotoAndStop(SpriteInstance& clip, const FunctionCall& fn)
{
    if (!hasFrameArgument(fn, "sprite_goto_and_stop"))
        return;
    clip.gotoFrameByString(fn.arg(0).toString());
    clip.setPlayState(PlayState::Stop);
}

void spriteNextFrame(SpriteInstance& clip, const FunctionCall&)
{
    clip.gotoFrame(clip.getCurrentFrame() + 1);
    clip.setPlayState(PlayState::Stop);
}

void spritePrevFrame(SpriteInstance& clip, const FunctionCall&)
{
    clip.gotoFrame(clip.getCurrentFrame() - 1);
    clip.setPlayState(PlayState::Stop);
}

void spriteStartDrag(SpriteInstance& clip, const FunctionCall& fn)
{
    const auto limit = [&fn](int index, float fallback) {
        return index < fn.nargs ? static_cast<float>(fn.arg(index).toNumber()) : fallback;
    };
    std::optional<Rect> bounds;
    if (fn.nargs > 1)
        bounds = Rect{limit(1, -kNoDragLimit), limit(3, kNoDragLimit), limit(2, -kNoDragLimit), limit(4, kNoDragLimit)};
    if (Root* root = clip.getRoot())
        root->setDrag(clip, fn.arg(0).toBool(), bounds);
}

void spriteStopDrag(SpriteInstance& clip, const FunctionCall&)
{
    if (Root* root = clip.getRoot(); root && root->getDragState().character.get() == &clip)
        root->clearDrag();
}

}  // namespace swfplayer
