#pragma once

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/core/geom/Matrix.h"
#include "swfplayer/core/player/EventId.h"
#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/movie/SoundSample.h"
#include "swfplayer/movie/TagLoaders.h"
#include "swfplayer/render/EffectList.h"

#include <array>
#include <vector>

namespace swfplayer
{

class MovieDefImpl;

/// The bits of a button record that say when it is used.
enum class ButtonState : uint8_t
{
    Up = 0x01,
    Over = 0x02,
    Down = 0x04,
    HitTest = 0x08  ///< never shown: it is the area that reacts
};

/// A character that a button has in some of its states.
struct ButtonRecord
{
    /// False at the end of the list.
    bool read(Stream& in, TagType type);
    bool isIn(ButtonState state) const { return (flags & static_cast<uint8_t>(state)) != 0; }

    uint8_t flags = 0;
    int characterId = 0;
    int depth = 0;
    Matrix matrix;
    CxForm cxForm;
    EffectList effect;
};

/// Actions, and the transitions and the key that run them.
struct ButtonAction
{
    bool isTriggeredBy(const EventId& event) const;
    /// In the file's own numbering; 0 for none.
    int getKey() const;

    uint16_t conditions = 0;
    Ptr<ActionBuffer> actions;
};

/// What counts of a SOUNDINFO record. In and out points and envelopes are read past.
struct SoundInfo
{
    void read(Stream& in);

    bool syncStop = false;
    int loopCount = 0;
};

struct ButtonSound
{
    Ptr<SoundSample> sample;  ///< null for silence
    SoundInfo info;
};

class ButtonDefinition final : public Typed<SWFType::ButtonDefinition, CharacterDef>
{
public:
    using Typed::Typed;

    /// Reads the body of DefineButton, DefineButton2 or DefineButtonSound, after the id.
    void read(Stream& in, TagType type, MovieDefinitionSub& movie);
    Character* createCharacterInstance(Character* parent, int id) override;

    std::span<const ButtonRecord> getRecords() const { return m_records; }
    std::span<const ButtonAction> getActions() const { return m_actions; }
    /// Null when the movie does not know the record's character.
    CharacterDef* findCharacter(const ButtonRecord& record) const;
    /// Starts or stops the sound of that transition, if it has one.
    void playSound(EventId::Id transition) const;

private:
    /// In the order of the file.
    static constexpr std::array kSoundTransitions = {EventId::RollOut, EventId::RollOver, EventId::Press,
                                                     EventId::Release};

    void readRecords(Stream& in, TagType type);
    void readAction(Stream& in, uint16_t conditions);
    void readSecondVersion(Stream& in);
    void readSounds(Stream& in, MovieDefinitionSub& movie);

    WeakPtr<MovieDefImpl> m_movie;
    std::vector<ButtonRecord> m_records;
    std::vector<ButtonAction> m_actions;
    std::array<ButtonSound, kSoundTransitions.size()> m_sounds;
};

void buttonLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void buttonSoundLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
