#pragma once

#include "swfplayer/display/Character.h"
#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/movie/TagLoaders.h"

namespace swfplayer
{

class ASPackage;

/// An embedded video, of which only the size is kept: the player has no decoder.
class VideoDefinition final : public Typed<SWFType::VideoStreamDefinition, CharacterDef>
{
public:
    using Typed::Typed;

    /// Reads the body of a DefineVideoStream tag, after its id.
    void read(Stream& in);

    Rect getBound() const override { return {0.0f, float(m_width), 0.0f, float(m_height)}; }
    Character* createCharacterInstance(Character* parent, int id) override;

private:
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};

/// A video that scripts can size, place and attach a stream to. It draws nothing.
class VideoCharacter final : public Typed<SWFType::Video, Character>
{
public:
    explicit VideoCharacter(Player* player, VideoDefinition* definition = nullptr, Character* parent = nullptr,
                            int id = kNoId);

    /// In pixels, of which 16 bits are kept.
    void setSize(int width, int height);
    /// Null detaches.
    void attach(ASObject* stream) { m_attached = stream; }

    CharacterDef* getDefinition() const override { return m_definition.get(); }
    Rect getBound() override;
    bool getMember(const String& name, ASValue& result) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    Ptr<VideoDefinition> m_definition;
    Ptr<ASObject> m_attached;
    int16_t m_width = 1;
    int16_t m_height = 1;
};

void defineVideoLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

/// flash.media, whose one class is Video.
void registerMedia(ASPackage& package);

}  // namespace swfplayer
