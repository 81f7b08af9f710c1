/*
 * Reads button tags into definitions and answers the placed buttons that share them. buttonLoader
 * makes a definition and adds it to the movie under its id; buttonSoundLoader looks that id up
 * later, so a sound tag works only after the tag of its button. An action keeps its transitions
 * and its key packed in one number, which isTriggeredBy takes apart for each event. Sounds are
 * kept apart from actions, in an array with one place per transition in kSoundTransitions.
 */
#include "swfplayer/avm1/ButtonDefinition.h"

#include "swfplayer/avm1/ButtonCharacter.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/KeyCode.h"
#include "swfplayer/movie/MovieDefImpl.h"

namespace swfplayer
{

namespace
{

enum RecordFlag : uint8_t
{
    HasFilterList = 0x10,
    HasBlendMode = 0x20
};

enum SoundFlag : uint8_t
{
    HasInPoint = 0x01,
    HasOutPoint = 0x02,
    HasLoops = 0x04,
    HasEnvelope = 0x08,
    SyncStop = 0x20
};

enum Condition : uint16_t
{
    IdleToOverUp = 0x01,
    OverUpToIdle = 0x02,
    OverUpToOverDown = 0x04,
    OverDownToOverUp = 0x08,
    OverDownToOutDown = 0x10,
    OutDownToOverDown = 0x20,
    OutDownToIdle = 0x40
};

/// The key lies above the transitions.
constexpr int kConditionKeyShift = 9;

// An event that is not a transition gives 0, a mask that matches no action.
uint16_t getCondition(EventId::Id transition)
{
    switch (transition)
    {
    case EventId::RollOver: return IdleToOverUp;
    case EventId::RollOut: return OverUpToIdle;
    case EventId::Press: return OverUpToOverDown;
    case EventId::Release: return OverDownToOverUp;
    case EventId::DragOut: return OverDownToOutDown;
    case EventId::DragOver: return OutDownToOverDown;
    case EventId::ReleaseOutside: return OutDownToIdle;
    default: return 0;
    }
}

/// Files number the keys that have no character in their own way.
constexpr std::pair<int, KeyCode> kSpecialKeys[] = {
    {1, KeyLeft},   {2, KeyRight}, {3, KeyHome},  {4, KeyEnd},     {5, KeyInsert},    {6, KeyDelete}, {8, KeyBackspace},
    {13, KeyEnter}, {14, KeyUp},   {15, KeyDown}, {16, KeyPageUp}, {17, KeyPageDown}, {18, KeyTab}};

// From KeySpace up, the file's number is the key code itself. Below that the table decides: 1
// matches KeyLeft, while 0 and 7 are not listed and match nothing, so an action without a key is
// never run by one.
bool isSameKey(int fileKey, int keyCode)
{
    if (fileKey >= KeySpace)
        return fileKey == keyCode;
    return std::ranges::count(kSpecialKeys, std::pair(fileKey, static_cast<KeyCode>(keyCode))) > 0;
}

/// Reads a distance that counts from its own position, and gives the position; nothing for 0.
std::optional<int> readOffset(Stream& in)
{
    // Taken before the read, because the distance counts from the start of its own field: 20 read
    // at position 100 gives 120, not 122.
    const int position = in.getPosition();
    const int offset = in.readU16();
    return offset != 0 ? std::optional(position + offset) : std::nullopt;
}

}  // namespace

bool ButtonRecord::read(Stream& in, TagType type)
{
    // Data that runs out counts as the closing zero byte, so the list ends either way.
    flags = in.holds(1) ? in.readU8() : 0;
    if (flags == 0)
        return false;
    characterId = in.readU16();
    depth = in.readU16();
    matrix.read(in);
    if (type != TagType::DefineButton2)
        return true;

    cxForm.readRGBA(in);
    // The filters come before the blend mode in the data, so these two steps can't change places.
    if (flags & HasFilterList)
        readFilterList(in, effect.filters);
    if (flags & HasBlendMode)
        effect.blendMode = static_cast<BlendMode>(in.readU8());
    return true;
}

int ButtonAction::getKey() const
{
    // The low nine bits are left for transitions: 0x1A00 >> 9 is 13, which the table takes to
    // KeyEnter.
    return conditions >> kConditionKeyShift;
}

bool ButtonAction::isTriggeredBy(const EventId& event) const
{
    if (event.id == EventId::KeyPress)
        return event.arguments.empty() && isSameKey(getKey(), event.keyCode);
    // One action can answer to several transitions: conditions of 0x0C match both Press (0x04) and
    // Release (0x08).
    return (conditions & getCondition(event.id)) != 0;
}

void SoundInfo::read(Stream& in)
{
    constexpr int kEnvelopePointSize = 8;
    const uint8_t flags = in.readU8();
    syncStop = flags & SyncStop;
    // The values are not kept, but each takes four bytes that must be passed to reach the loop
    // count.
    for (const SoundFlag point : {HasInPoint, HasOutPoint})
        if (flags & point)
            in.readUI32();
    loopCount = flags & HasLoops ? in.readU16() : 0;
    // A count byte comes first, then eight bytes for each point, so a count of 3 skips 24 bytes.
    if (flags & HasEnvelope)
        in.readStringView(in.readU8() * kEnvelopePointSize);
}

void ButtonDefinition::read(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    // Sounds are added to a definition that was read before; its movie, records and actions stay
    // as they are.
    if (type == TagType::DefineButtonSound)
        return readSounds(in, movie);

    m_movie = movie.getMovie();
    if (type == TagType::DefineButton2)
        return readSecondVersion(in);
    readRecords(in, type);
    // This version has a single action list without conditions in the data, so it is given those
    // of a release over the button.
    readAction(in, OverDownToOverUp);
}

void ButtonDefinition::readRecords(Stream& in, TagType type)
{
    // The record is reset on each round, or filters and a blend mode could carry over to a record
    // that has none.
    for (ButtonRecord record; record.read(in, type); record = {})
        m_records.push_back(std::move(record));
}

void ButtonDefinition::readAction(Stream& in, uint16_t conditions)
{
    m_actions.push_back({conditions, new ActionBuffer});
    m_actions.back().actions->read(in);
}

void ButtonDefinition::readSecondVersion(Stream& in)
{
    in.readU8();  // whether it tracks as a menu, which makes no difference here
    // The offset stands before the records and so is read first, though it is used after them. It
    // leads to the first action block.
    std::optional<int> next = readOffset(in);
    readRecords(in, TagType::DefineButton2);
    // Offsets only lead on, or a small file could be read over and over.
    while (next >= in.getPosition() && next < in.getTagEndPosition() && !in.hasFailed())
    {
        in.setPosition(*next);
        // Each block starts with the offset of the next one, then its conditions, then its
        // actions. The last has offset 0, and the empty optional that this gives compares as less
        // than any position, which ends the loop.
        next = readOffset(in);
        readAction(in, in.readU16());
    }
}

void ButtonDefinition::readSounds(Stream& in, MovieDefinitionSub& movie)
{
    for (ButtonSound& sound : m_sounds)
    {
        const int id = in.readU16();
        sound.sample = id != 0 ? objectCast<SoundSample>(movie.getSound(id)) : nullptr;
        // An id of 0 has no sound info behind it, so reading one would shift the sounds that
        // follow. For an unknown sound the info is still read, to keep the stream in step.
        if (id != 0)
            sound.info.read(in);
    }
}

Character* ButtonDefinition::createCharacterInstance(Character* parent, int id)
{
    return new ButtonCharacter(getPlayer(), *this, parent, id);
}

CharacterDef* ButtonDefinition::findCharacter(const ButtonRecord& record) const
{
    return m_movie.get() ? m_movie.get()->getCharacterDef(record.characterId) : nullptr;
}

void ButtonDefinition::playSound(EventId::Id transition) const
{
    // A transition without a sound gives the size of the list: Press gives 2, but DragOut gives 4
    // and is turned away by the check below before the array is used.
    const size_t index = std::ranges::find(kSoundTransitions, transition) - kSoundTransitions.begin();
    SoundHandler* handler = getSoundHandler();
    if (!handler || index == m_sounds.size() || !m_sounds[index].sample)
        return;
    const auto& [sample, info] = m_sounds[index];
    if (info.syncStop)
        handler->stopSound(sample->getHandle());
    else
        handler->playSound(sample->getHandle(), info.loopCount);
}

void buttonLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    const int id = in.readU16();
    const Ptr<ButtonDefinition> button = new ButtonDefinition(movie.getPlayer());
    button->read(in, type, movie);
    movie.addCharacter(id, button);
}

void buttonSoundLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    if (auto* button = objectCast<ButtonDefinition>(movie.getCharacterDef(in.readU16())))
        button->read(in, type, movie);
}

}  // namespace swfplayer
