/*
 * Decodes small tags while a movie loads. Some loaders wrap what they read in an `ExecuteTag`,
 * which is queued in the movie and acts on a clip when its frame is played or passed; the others
 * change the movie or the player at once. Streamed sound needs its head tag first, because the
 * blocks are appended to the sound that the head creates.
 */
#include "swfplayer/movie/ControlTags.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/movie/SoundHandler.h"
#include "swfplayer/movie/SpriteDefinition.h"

namespace swfplayer
{

namespace
{

constexpr uint8_t kAttributeAs3 = 0x08;
constexpr uint8_t kAttributeMetadata = 0x10;

class RemoveObjectTag final : public ExecuteTag
{
public:
    RemoveObjectTag(int depth, int id) : m_depth(depth), m_id(id) {}

    void execute(SpriteInstance& clip) override { clip.getDisplayList().removeDisplayObject(m_depth, m_id); }
    bool isRemoveTag() const override { return true; }

    // Going back over a removal has to put the object back, so the clip looks for the earlier
    // placement of this depth and id. If there is none, the depth stays as it is and the failure
    // is logged.
    void executeStateReverse(SpriteInstance& clip, int frame) override
    {
        if (!clip.restorePreviousPlacement(frame, m_depth, m_id))
            logError("reverse REMOVE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
    }

private:
    int m_depth = 0;
    int m_id = Character::kNoId;
};

/// The movie keeps its background's alpha.
class BackgroundColorTag final : public ExecuteTag
{
public:
    // The colour is read here because the tag runs long after the stream has moved on.
    explicit BackgroundColorTag(Stream& in) { m_colour.readRGB(in); }

    void execute(SpriteInstance& clip) override
    {
        if (Root* root = clip.getRoot())
            root->setBackgroundColor({m_colour.r, m_colour.g, m_colour.b, root->getBackgroundColor().a});
    }

private:
    RGBA m_colour;
};

}  // namespace

void defineSpriteLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<SpriteDefinition> sprite = new SpriteDefinition(movie.getPlayer(), movie.getMovie());
    // A sprite inside a sprite is refused, and reading it first could recurse without bound.
    if (movie.is(SWFType::LoadedMovie))
        sprite->read(in);
    // Bound only after the sprite's own tags have been read. A refused sprite is still added,
    // without content, so that its id resolves.
    movie.addCharacter(id, sprite);
}

void removeObjectLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    // The older tag stores the id before the depth, so the id needs a statement of its own ahead
    // of the depth's read.
    const int id = type == TagType::RemoveObject ? in.readU16() : Character::kNoId;
    movie.addExecuteTag(std::make_unique<RemoveObjectTag>(in.readU16(), id));
}

void backgroundColorLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    movie.addExecuteTag(std::make_unique<BackgroundColorTag>(in));
}

void frameLabelLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    movie.addFrameName(in.readString());
}

void soundStreamHeadLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    // Values that are not used must still be read to keep the position right. The next four reads
    // share one byte, high bits first: 0x2F gives format 2, rate index 3, sample size 1 and
    // stereo.
    in.readU8();  // the advised playback settings
    const int format = static_cast<int>(in.readUInt(4));
    const int sampleRate = kSoundSampleRates[in.readUInt(2)];
    in.readBool();  // the sample size
    const bool stereo = in.readBool();
    const int sampleCount = in.readU16();

    if (SoundHandler* handler = getSoundHandler())
    {
        movie.getSoundStream().handle = handler->createSound({}, sampleCount, format, sampleRate, stereo);
        movie.getSoundStream().format = format;
    }
}

void soundStreamBlockLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    SoundStream& stream = movie.getSoundStream();
    // A negative handle means that no sound was created, so there is nothing to append to.
    if (stream.handle < 0)
        return;
    // Only the first block sets the start frame; later ones find it set.
    if (stream.startFrame < 0)
        stream.startFrame = movie.getLoadingFrame();
    if (stream.format == SoundMp3)
        in.readUI32();  // the sample count and the seek

    // The length is whatever the tag has left. If the reads above ran past its end, the clamp
    // gives an empty view, and nothing is appended.
    const std::string_view data = in.readStringView(std::max(in.getTagEndPosition() - in.getPosition(), 0));
    if (SoundHandler* handler = getSoundHandler(); handler && !data.empty())
        handler->appendSound(stream.handle, {reinterpret_cast<const uint8_t*>(data.data()), data.size()});
}

void textSettingsLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    // The text must be defined before its settings; an unknown id is skipped, and a definition
    // that is no text ignores the call.
    if (CharacterDef* text = movie.getCharacterDef(in.readU16()))
        text->readCSMTextSettings(in);
}

void debugIdLoader(Stream& in, TagType, MovieDefinitionSub& movie)
{
    // Only the file's own definition has a description; inside a sprite the tag is left unread.
    if (auto* file = objectCast<MovieDefImpl>(&movie))
        for (uint8_t& byte : file->getDescription().debugId)
            byte = in.readU8();
}

void loadFileAttributesTag(Stream& in, TagType, MovieDefinitionSub& movie)
{
    const uint8_t attributes = in.readU8();
    MovieDefImpl::Description& description = movie.getMovie()->getDescription();
    description.hasMetadata = attributes & kAttributeMetadata;
    description.isAs3 = attributes & kAttributeAs3;
    // Switched on during loading, because later steps such as `addSymbolClass` ask the player for
    // it. A file without the flag does not switch it off.
    if (description.isAs3)
        movie.getPlayer()->enableAs3();
}

}  // namespace swfplayer
