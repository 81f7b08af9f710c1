/*
 * Answers what scripts ask about the stage and carries out what they set on it. One class only
 * tells the movie's size, while the other is a sprite with a display list, into which
 * attachRootToStage() puts the root clip. Sizes, scale mode and focus are fetched from the root or
 * the surface on each request, so no copy can go stale. Members that the sprite does not handle go
 * on to its base class.
 */
#include "swfplayer/as3/Stage.h"

#include "swfplayer/host/FlashFX.h"
#include "swfplayer/movie/MovieDefImpl.h"

namespace swfplayer
{

namespace
{

constexpr int kRootDepth = 1;

const char* getScaleModeName(ScaleMode mode)
{
    switch (mode)
    {
    case ScaleMode::ShowAll: return "SHOW_ALL";
    case ScaleMode::NoBorder: return "NO_BORDER";
    default: return "EXACT_FIT";
    }
}

// False means that the member was not answered, so that a caller can ask elsewhere.
bool getMovieSize(const Root* root, StandardMember id, ASValue& result)
{
    if (!root || (id != StandardMember::Width && id != StandardMember::Height))
        return false;
    result = id == StandardMember::Width ? root->getMovieWidth() : root->getMovieHeight();
    return true;
}

}  // namespace

ASStage::ASStage(Player* player) : Typed(player)
{
    // Only so that for..in lists them.
    setMember("width", 1);
    setMember("height", 1);
}

bool ASStage::getStandardMember(StandardMember id, ASValue& result)
{
    return getMovieSize(getPlayer()->getRoot(), id, result);
}

StageSprite::StageSprite(Player* player)
    : SpriteInstance(player, *MovieDefImpl::createEmpty(player), nullptr, nullptr, 0)
{
    setClass(player->getClassManager().getClass("flash.display", "Stage", true));
    setName("stage");
    // The stage has no parent that could tell it that it is on stage.
    onStageChange(true);
}

bool StageSprite::getStandardMember(StandardMember id, ASValue& result)
{
    const Root* root = getRoot();
    if (!root)
        return SpriteInstance::getStandardMember(id, result);
    // Without scaling, the stage is as large as the viewport: a movie 550 wide in a viewport 800
    // wide answers 800, and in the other modes 550.
    const bool isUnscaled = root->getScaleMode() == ScaleMode::NoScale;
    switch (id)
    {
    case StandardMember::StageWidth:
        result = isUnscaled ? root->getViewport().width : root->getMovieWidth();
        return true;
    case StandardMember::StageHeight:
        result = isUnscaled ? root->getViewport().height : root->getMovieHeight();
        return true;
    case StandardMember::ScaleMode: result = getScaleModeName(root->getScaleMode()); return true;
    case StandardMember::Focus: {
        const FlashFX* surface = FlashFX::of(getPlayer());
        result = surface ? surface->getPointerState(0).focus.get() : nullptr;
        return true;
    }
    default: return getMovieSize(root, id, result) || SpriteInstance::getStandardMember(id, result);
    }
}

bool StageSprite::setStandardMember(StandardMember id, const ASValue& value)
{
    switch (id)
    {
    case StandardMember::Focus:
        // Without a surface the value is dropped. The member still counts as set, so it does not
        // reach the base class.
        if (FlashFX* surface = FlashFX::of(getPlayer()))
            surface->setFocus(value.to<Character>(), 0, true);
        return true;
    case StandardMember::Align:
        if (Root* root = getRoot())
            root->setAlign(parseStageAlign(value.getString().view()));
        return true;
    default: return SpriteInstance::setStandardMember(id, value);
    }
}

void attachRootToStage(StageSprite& stage, SpriteInstance& rootClip)
{
    rootClip.setName("root1");
    stage.getDisplayList().addDisplayObject(rootClip, {.depth = kRootDepth, .ratio = 1.0f});
}

int parseStageAlign(std::string_view text)
{
    // "TL" gives AlignTop | AlignLeft. An axis without a letter stays 0, and so does all of "top",
    // since small letters do not count.
    const auto has = [text](char letter) { return text.find(letter) != text.npos; };
    const int vertical = has('B') ? AlignBottom : has('T') ? AlignTop : 0;
    const int horizontal = has('L') ? AlignLeft : has('R') ? AlignRight : 0;
    return vertical | horizontal;
}

}  // namespace swfplayer
