/*
 * Turns a PlaceObject tag of any of its three versions into a change of the display list that can
 * be run forwards and taken back. The constructor parses the fields in file order, and linkToDepth
 * then notes which transforms held at the depth before this tag and leaves its own for the next
 * one. execute falls back on the noted transforms when a replacement omits one, and
 * executeStateReverse uses them to undo a move. They are pointers into earlier tags, so tags must
 * be built in timeline order and the earlier ones must outlive their use.
 */
#include "swfplayer/movie/PlaceObjectTag.h"

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/render/EffectList.h"

namespace swfplayer
{

namespace
{

/// PlaceObject2's byte of flags, and above it the byte that PlaceObject3 adds.
enum PlaceFlag : uint16_t
{
    IsMove = 0x0001,
    HasCharacter = 0x0002,
    HasMatrix = 0x0004,
    HasColorTransform = 0x0008,
    HasRatio = 0x0010,
    HasName = 0x0020,
    HasClipDepth = 0x0040,
    HasClipActions = 0x0080,
    HasFilterList = 0x0100,
    HasBlendMode = 0x0200,
    HasCacheAsBitmap = 0x0400,
    HasClassName = 0x0800
};

// Brings the 16-bit ratio into 0 to 1: 65535 gives 1 and 13107 gives 0.2.
constexpr float kMaxRatio = 65535.0f;
constexpr int kFirstVersionWithLongEventFlags = 6;

/// By bit of a clip action's flags.
constexpr EventId::Id kClipEvents[] = {
    EventId::Load,     EventId::EnterFrame, EventId::Unload,         EventId::MouseMove, EventId::MouseDown,
    EventId::MouseUp,  EventId::KeyDown,    EventId::KeyUp,          EventId::Data,      EventId::Initialize,
    EventId::Press,    EventId::Release,    EventId::ReleaseOutside, EventId::RollOver,  EventId::RollOut,
    EventId::DragOver, EventId::DragOut,    EventId::KeyPress,       EventId::Construct};
// The bit equals the index of KeyPress in kClipEvents, so the two must change together.
constexpr uint32_t kKeyPressFlag = 1u << 17;
constexpr uint32_t kFirstUnknownFlag = 1u << std::size(kClipEvents);

// One record can serve several events. Each known bit that is set gets a handler of its own over
// the same actions, so flags of 0x3 add one for Load and one for EnterFrame.
void addClipEvents(uint32_t flags, uint8_t keyCode, ActionBuffer& actions, Array<SwfEvent>& events)
{
    for (size_t bit = 0; bit < std::size(kClipEvents); ++bit)
    {
        if (!(flags >> bit & 1))
            continue;
        // It belongs to no player, since the tag and not the collector decides how long it lives.
        auto* handler = new ASScriptFunction(nullptr, actions, 0);
        handler->codeLength = actions.getLength();
        // Only KeyPress carries the key code; the other events of the same record get 0.
        events.push_back({{kClipEvents[bit], kClipEvents[bit] == EventId::KeyPress ? keyCode : uint8_t{0}}, handler});
    }
}

Array<SwfEvent> readClipActions(Stream& in, int version)
{
    // The width of the flags depends on the movie's version: 16 bits before version 6 and 32 from
    // then on. The wrong width would shift everything read after it.
    const auto readFlags = [&]() -> uint32_t {
        return version < kFirstVersionWithLongEventFlags ? in.readU16() : in.readUI32();
    };
    in.readU16();  // reserved
    readFlags();   // those of all the records together

    Array<SwfEvent> events;
    // A word of zero flags ends the list. The test for remaining bytes also ends it when the tag
    // stops short of that word.
    for (uint32_t flags = readFlags(); flags != 0 && in.holds(1); flags = readFlags())
    {
        uint32_t length = in.readUI32();
        uint8_t keyCode = 0;
        if (flags & kKeyPressFlag)
        {
            keyCode = in.readU8();
            // The stored length includes the key code's byte: a length of 11 with a key code
            // leaves 10 for the actions.
            --length;
        }
        const Ptr<ActionBuffer> actions = new ActionBuffer;
        actions->read(in);
        // After a mismatch the start of the next record is unknown, so reading stops. The events
        // gathered so far are kept, and this record adds none.
        if (static_cast<int>(length) != actions->getLength())
        {
            logError("swf_event::read(), event_length = %d, but read %d\n", length, actions->getLength());
            break;
        }
        if (flags > kFirstUnknownFlag)
            logError("swf_event::read() -- unknown event type received, flags = 0x%x\n", flags);
        addClipEvents(flags, keyCode, *actions, events);
    }
    return events;
}

// A null record means that no tag has given this transform since the character was placed, which
// amounts to the identity.
template <class Record>
const Record* orIdentity(const Record* record)
{
    return record ? record : &Record::identity;
}

}  // namespace

PlaceObjectTag::PlaceObjectTag(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    if (type == TagType::PlaceObject)
        readFirstVersion(in);
    else
        readLaterVersion(in, type, movie);
    // Must come last, since it needs the depth, the place type and the transforms that the readers
    // fill in.
    linkToDepth(movie.getPlacedTransforms(m_depth));
}

PlaceObjectTag::~PlaceObjectTag() = default;

void PlaceObjectTag::readFirstVersion(Stream& in)
{
    m_symbol = std::make_unique<PlacedSymbol>();
    // Makes getPairedId give the real id instead of kNoId, so the placement key names both the
    // depth and the character.
    m_symbol->replaces = false;
    m_symbol->id = in.readU16();
    m_depth = in.readU16();
    m_matrix.emplace().read(in);
    // Set even when the tag ends before its colors, so this version of the tag always supplies a
    // color transform of its own.
    m_cxForm.emplace();
    if (in.holds(1))
        m_cxForm->readRGB(in);
}

void PlaceObjectTag::readLaterVersion(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    // The older tag has a single byte of flags. The upper bits are then 0, and the fields that
    // PlaceObject3 adds are skipped. The reads below follow the order of the fields in the file,
    // so they can't be rearranged.
    const uint16_t flags = type == TagType::PlaceObject3 ? in.readU16() : in.readU8();
    PlacedSymbol symbol;
    symbol.cacheAsBitmap = flags & HasCacheAsBitmap;
    m_depth = in.readU16();
    if (flags & HasClassName)
        symbol.className = in.readString();
    if (flags & HasCharacter)
        symbol.id = in.readU16();
    if (flags & HasMatrix)
        m_matrix.emplace().read(in);
    if (flags & HasColorTransform)
        m_cxForm.emplace().readRGBA(in);
    if (flags & HasRatio)
        m_ratio = in.readU16();
    if (flags & HasName)
        symbol.name = in.readString();
    if (flags & HasClipDepth)
        m_clipDepth = in.readU16();
    if (flags & (HasFilterList | HasBlendMode))
        readEffect(in, flags & HasFilterList, flags & HasBlendMode);
    if (flags & HasClipActions)
        symbol.events = readClipActions(in, movie.getVersion());

    // The two flags together choose the type: 0x05 has IsMove without a character and moves, 0x07
    // has both and replaces, and 0x06 lacks IsMove and keeps the default, Place.
    if (flags & IsMove)
        m_placeType = flags & HasCharacter ? PlaceType::Replace : PlaceType::Move;
    // A move drops the symbol, including a name or events that were read. Elsewhere a null
    // m_symbol stands for a move.
    if (m_placeType != PlaceType::Move)
        m_symbol = std::make_unique<PlacedSymbol>(std::move(symbol));
}

void PlaceObjectTag::readEffect(Stream& in, bool hasFilters, bool hasBlendMode)
{
    m_effect = std::make_unique<EffectList>();
    if (hasFilters)
        readFilterList(in, m_effect->filters);
    if (hasBlendMode)
        m_effect->blendMode = static_cast<BlendMode>(in.readU8());
}

void PlaceObjectTag::linkToDepth(PlacedTransforms& last)
{
    // A newly placed character inherits nothing from an earlier one at its depth.
    if (m_placeType == PlaceType::Place)
        last = {};
    // Copied before the tag's own transforms go in, or undoing the tag would lead back to itself.
    // If a place sets matrix A and a move sets B, the move remembers A and leaves B. A move with
    // colors alone leaves the matrix entry as it was.
    m_previous = last;
    if (m_matrix)
        last.matrix = &*m_matrix;
    if (m_cxForm)
        last.cxForm = &*m_cxForm;
}

// The pointers lead into this tag and are null for whatever the tag did not give.
Placement PlaceObjectTag::getPlacement() const
{
    return {m_depth,
            m_cxForm ? &*m_cxForm : nullptr,
            m_matrix ? &*m_matrix : nullptr,
            m_effect.get(),
            m_ratio / kMaxRatio,
            m_clipDepth};
}

void PlaceObjectTag::execute(SpriteInstance& clip)
{
    Placement placement = getPlacement();
    switch (m_placeType)
    {
    case PlaceType::Place: clip.addDisplayObject(*m_symbol, placement); break;
    case PlaceType::Move: clip.getDisplayList().moveDisplayObject(placement); break;
    case PlaceType::Replace:
        // The new character takes over what was last placed at the depth, for each transform that
        // the tag itself omits.
        if (!placement.cxForm)
            placement.cxForm = orIdentity(m_previous.cxForm);
        if (!placement.matrix)
            placement.matrix = orIdentity(m_previous.matrix);
        clip.replaceDisplayObject(*m_symbol, placement);
        break;
    }
}

void PlaceObjectTag::executeStateReverse(SpriteInstance& clip, int frame)
{
    Placement placement = getPlacement();
    switch (m_placeType)
    {
    case PlaceType::Place: clip.getDisplayList().removeDisplayObject(m_depth, getPairedId()); break;
    case PlaceType::Move:
        // Both transforms are put back, even if the move changed only one, because m_previous
        // holds the pair as it stood before the tag.
        placement.cxForm = orIdentity(m_previous.cxForm);
        placement.matrix = orIdentity(m_previous.matrix);
        clip.getDisplayList().moveDisplayObject(placement);
        break;
    case PlaceType::Replace:
        // The tag doesn't record which character it replaced, so the clip has to find the earlier
        // placement at this depth. If there is none, this is only logged.
        if (!clip.restorePreviousPlacement(frame, m_depth, Character::kNoId))
            logError("reverse REPLACE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
        break;
    }
}

// A move places no character and so has no key of its own.
uint32_t PlaceObjectTag::getDepthIdOfReplaceOrAddTag() const
{
    return m_symbol ? makePlacementKey(m_depth, getPairedId()) : kNoPlacementKey;
}

void placeObjectLoader(Stream& in, TagType type, MovieDefinitionSub& movie)
{
    movie.addExecuteTag(std::make_unique<PlaceObjectTag>(in, type, movie));
}

}  // namespace swfplayer
