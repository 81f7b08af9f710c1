#include "swfplayer/avm1/DoActionTag.h"

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/display/SpriteInstance.h"

namespace swfplayer
{

namespace
{

/// Queues its actions when the frame is played, and not when it is jumped over.
class DoActionTag final : public ExecuteTag
{
public:
    explicit DoActionTag(Stream& in) { m_actions->read(in); }

    void execute(SpriteInstance& clip) override { clip.addActionBuffer(*m_actions); }
    void executeState(SpriteInstance&) override {}
    bool isActionTag() const override { return true; }

private:
    Ptr<ActionBuffer> m_actions = new ActionBuffer;
};

}  // namespace

void doActionLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    movie.addExecuteTag(std::make_unique<DoActionTag>(in));
}

void doInitActionLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    in.readU16();  // the sprite that the actions are about
    movie.addInitActionTag(std::make_unique<DoActionTag>(in));
}

}  // namespace swfplayer
