#pragma once

#include "swfplayer/display/SpriteInstance.h"

namespace swfplayer
{

/// The Stage of ActionScript 1/2, which only tells the movie's size.
class ASStage final : public Typed<SWFType::Stage>
{
public:
    explicit ASStage(Player* player);

    bool getStandardMember(StandardMember id, ASValue& result) override;
};

/// The Stage of ActionScript 3: the parent of the root clip.
class StageSprite final : public SpriteInstance
{
public:
    explicit StageSprite(Player* player);

    bool is(SWFType type) const override { return type == SWFType::Stage || SpriteInstance::is(type); }
    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;
};

void attachRootToStage(StageSprite& stage, SpriteInstance& rootClip);

/// The `StageAlignFlags` for the capital letters in the text. B wins over T, and L over R.
int parseStageAlign(std::string_view text);

}  // namespace swfplayer
