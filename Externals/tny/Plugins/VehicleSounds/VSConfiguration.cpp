/*
 * Turns the chunks of a sound bank into one configuration, chosen by name. Parse walks the bank in
 * file order: it collects audio segments, lets the directory turn the name into an id and an
 * offset, jumps there, reads the configuration and then applies the extra settings that carry the
 * same id. The readers share the bank's read position, so the order of their reads is the file
 * format. They build the result in place, and nested readers write to the element appended last.
 * Damage is judged once more after the walk, and then a partly filled result is discarded.
 */
#include "VSConfiguration.h"

#include "VSBankStream.h"
#include "tny/Log.h"

#include <algorithm>
#include <cmath>

namespace tny::vs
{
namespace
{
// A stored load scale of 2 makes 2800 rpm/s the full load; with the clamp to 1..10 the result lies
// between 1400 and 14000.
constexpr float kRpmPerSecondAtUnitLoadScale = 1400.0f;
constexpr float kMaxLoadScale = 10.0f;
constexpr size_t kMaxThresholds = 10;
constexpr int32_t kMaxSampleRate = 384000;
constexpr float kMaxStartSeconds = 3600.0f;

// The values are the numbers stored in the bank, counted from 1. Inserting a key in the middle
// would renumber those after it and misread existing banks.
enum class EventKey : uint32_t
{
    SoundCount = 1,
    NoRepeatCount,
    Threshold,
    MinimumLevel,
    MinimumDrop,
    BoostLayer,
};

// Stored numbers as well, but these count from 0.
enum class ExtraKey : uint32_t
{
    WobbleRate,
    WobbleDepth,
    WobblingLayer,
    OutputGain,
};

/// Counts and ids among the settings are stored as floats.
int32_t WholeNumber(float value)
{
    // The cast truncates, so the small addition rescues a count stored slightly too low: 2.95
    // becomes 3.05 and then 3. The clamp keeps huge values within the range of the integer.
    return static_cast<int32_t>(std::clamp(value + 0.1f, -1e9f, 1e9f));
}

// The first match wins, and null means none. The pointer leads into the vector, so it holds only
// until that vector grows.
template <class Records>
auto* FindById(Records& records, int32_t id)
{
    const auto found = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
    return found == records.end() ? nullptr : &*found;
}

/// Walks a bank's chunks and collects one configuration.
class Parser
{
public:
    Parser(VSBankStream& bank, const std::string& name) : m_bank(bank), m_name(name) {}

    std::optional<VSConfiguration> Parse();

private:
    /// Reads a count, then calls `read` that often, or until the bank turns out to be damaged. Returns the count.
    uint32_t ReadList(void (Parser::*read)());

    void ReadSegment();
    void ReadDirectoryEntry();
    void ReadConfiguration();
    void ReadEvent();
    void ReadEventSetting();
    void ReadEventSound();
    void ReadLayer();
    void ReadEnvelope();
    void ReadEnvelopePoint();
    void ReadLayerSound();
    void ReadExtraSetting();
    VSLayerSoundRecord::Fade ReadFade();
    bool ReadSegmentOf(VSSoundRecord& sound);

    // The bank and the name are only referenced, so both must outlive the parser.
    VSBankStream& m_bank;
    const std::string& m_name;
    // Sounds copy their segment from here while the configuration is read, so the segments must
    // have been read before it.
    std::vector<VSAudioSegment> m_segments;
    std::optional<int32_t> m_id;  ///< of the configuration, once the directory has named it
    uint32_t m_offset = 0;        ///< of its chunk
    std::optional<VSConfiguration> m_result;
};

std::optional<VSConfiguration> Parser::Parse()
{
    VSBankStream::Chunk chunk;
    while (m_bank.ReadChunkHeader(chunk))
    {
        // Taken before the contents are read, because the seek below relies on it: unknown chunks
        // and unread remainders are skipped whole.
        size_t next = chunk.end;
        if (chunk.tag == "Segm")
        {
            ReadList(&Parser::ReadSegment);
        }
        else if (chunk.tag == "Cfgs" && !m_id)
        {
            const uint32_t count = ReadList(&Parser::ReadDirectoryEntry);
            Log(kLogNotice, "Vehicle sounds %s contains %d configuration(s).\n", m_bank.Path().c_str(), count);
            // Jumps straight to the named configuration, past those of other names. If the name
            // was not listed, the walk goes on with the next chunk.
            next = m_id ? m_offset : next;
        }
        else if (chunk.tag == "Conf" && !m_result)
        {
            // An empty id is unequal to any number, so a configuration that comes before the
            // directory ends the walk, just like one with the wrong id. The result then stays
            // empty.
            if (m_bank.ReadI32() != m_id)
                break;
            ReadConfiguration();
        }
        else if (chunk.tag == "Cfgx" && m_result && m_bank.ReadI32() == m_id)
        {
            ReadList(&Parser::ReadExtraSetting);
        }
        m_bank.Seek(next);
    }

    if (m_bank.IsDamaged())
    {
        Log(kLogError, "Invalid vehicle sounds file %s\n", m_bank.Path().c_str());
        return std::nullopt;
    }
    if (!m_result)
        Log(kLogError, "Cannot find configuration %s in file %s !\n", m_name.c_str(), m_bank.Path().c_str());
    // Moves the result out of the member instead of copying it, which makes a parser good for one
    // call.
    return std::move(m_result);
}

uint32_t Parser::ReadList(void (Parser::*read)())
{
    // The count comes from the file and is not checked itself. Testing for damage before each
    // round stops a corrupt count from appending records long after the bank has failed.
    const uint32_t count = m_bank.ReadU32();
    for (uint32_t i = 0; i < count && !m_bank.IsDamaged(); ++i)
        (this->*read)();
    return count;
}

void Parser::ReadSegment()
{
    VSAudioSegment& segment = m_segments.emplace_back();
    segment.id = m_bank.ReadI32();
    segment.codec = static_cast<VSAudioSegment::Codec>(m_bank.ReadI32());
    segment.sampleRate = m_bank.ReadI32();
    segment.offset = m_bank.ReadU32();
    segment.size = m_bank.ReadU32();
    segment.samples = m_bank.ReadU32();
    segment.loading = static_cast<VSAudioSegment::Loading>(m_bank.ReadI32());
    // An empty segment passes without further checks, since ReadSegmentOf treats it as not found.
    // Any other must lie within the bank and have a usable sample rate.
    m_bank.Require(segment.size == 0 ||
                   (m_bank.Holds(segment) && segment.sampleRate > 0 && segment.sampleRate <= kMaxSampleRate));
}

void Parser::ReadDirectoryEntry()
{
    const int32_t id = m_bank.ReadI32();
    const std::string name = m_bank.ReadName();
    const uint32_t offset = m_bank.ReadU32();
    Log(kLogNotice, "Vehicle sounds configuration : %s.\n", name.c_str());
    // The first entry of that name wins. Later entries are still read, which keeps the read
    // position right and lists them in the log.
    if (!m_id && name == m_name)
    {
        m_id = id;
        m_offset = offset;
    }
}

void Parser::ReadConfiguration()
{
    // Must exist before the lists are read, because their readers reach it through the member.
    VSConfiguration& configuration = m_result.emplace();
    configuration.minimumRpm = m_bank.ReadI32();
    configuration.maximumRpm = m_bank.ReadI32();
    configuration.idleRpm = m_bank.ReadI32();
    configuration.neutralGear = m_bank.ReadI32();
    configuration.engageGear = m_bank.ReadI32();
    m_bank.ReadU32();  // spare
    // The engine model multiplies its load integrator by this once a block, so a factor above 1
    // would make it grow by itself.
    configuration.loadSmoothing = std::clamp(m_bank.ReadF32(), 0.0f, 1.0f);
    configuration.loadScale = std::clamp(m_bank.ReadF32(), 1.0f, kMaxLoadScale) * kRpmPerSecondAtUnitLoadScale;
    // The engine model clamps the rpm between these two, which is only defined when they are in
    // order.
    m_bank.Require(configuration.minimumRpm >= 0 && configuration.minimumRpm <= configuration.maximumRpm);

    // Events come before their sounds and layers before theirs, because each sound looks up its
    // owner by id.
    ReadList(&Parser::ReadEvent);
    ReadList(&Parser::ReadEventSound);
    ReadList(&Parser::ReadLayer);
    ReadList(&Parser::ReadLayerSound);
}

void Parser::ReadEvent()
{
    VSEventRecord& event = m_result->events.emplace_back();
    event.kind = static_cast<VSEventRecord::Kind>(m_bank.ReadU32());
    event.id = m_bank.ReadI32();
    m_bank.ReadName();
    event.gain = m_bank.ReadF32();
    // The kind is unsigned, so this single comparison rejects all unknown values.
    m_bank.Require(event.kind <= VSEventRecord::Kind::Start);
    // The layout depends on the kind: a start event has fixed fields, the others a list of keyed
    // settings.
    if (event.kind != VSEventRecord::Kind::Start)
    {
        ReadList(&Parser::ReadEventSetting);
        return;
    }

    m_bank.ReadU32();  // two spares
    m_bank.ReadU32();
    event.duration = std::clamp(m_bank.ReadF32(), 0.0f, kMaxStartSeconds);
}

void Parser::ReadEventSetting()
{
    VSEventRecord& event = m_result->events.back();
    const auto key = static_cast<EventKey>(m_bank.ReadU32());
    const float value = m_bank.ReadF32();
    // Unknown keys are ignored. Their value has already been read, so the next setting still
    // starts at the right place.
    switch (key)
    {
    case EventKey::SoundCount: event.soundCount = WholeNumber(value); break;
    case EventKey::NoRepeatCount: event.noRepeatCount = WholeNumber(value); break;
    case EventKey::MinimumLevel: event.minimumLevel = value; break;
    case EventKey::MinimumDrop: event.minimumDrop = value; break;
    case EventKey::BoostLayer: event.layerId = WholeNumber(value); break;
    case EventKey::Threshold:
        // Thresholds beyond the tenth are read but dropped.
        if (event.thresholds.size() < kMaxThresholds)
            event.thresholds.push_back(value);
        break;
    }
}

void Parser::ReadEventSound()
{
    VSSoundRecord sound;
    sound.name = m_bank.ReadName();
    VSEventRecord* event = FindById(m_result->events, m_bank.ReadI32());
    // Reads on even if no event was found, because the whole record must be consumed before it can
    // be dropped.
    const bool hasSegment = ReadSegmentOf(sound);
    sound.loop = m_bank.ReadU32() != 0;

    if (!event)
        Log(kLogError, "Cannot find event associated with sound labeled %s !\n", sound.name.c_str());
    // The event's settings have been read by now, so its declared count is known. With a count of
    // 2, a third usable sound is dropped; sounds without a segment do not use up a place.
    if (!event || !hasSegment || std::ssize(event->sounds) >= event->soundCount)
        return;

    // These players swap segments as they go, which only streams can do.
    if (event->kind != VSEventRecord::Kind::Start && sound.segment.loading == VSAudioSegment::Loading::DecodeWhole)
        sound.segment.loading = VSAudioSegment::Loading::StreamFromMemory;
    event->sounds.push_back(std::move(sound));
}

void Parser::ReadLayer()
{
    VSLayerRecord& layer = m_result->layers.emplace_back();
    layer.id = m_bank.ReadI32();
    layer.name = m_bank.ReadName();
    layer.gain = m_bank.ReadF32();
    ReadList(&Parser::ReadEnvelope);
}

void Parser::ReadEnvelope()
{
    std::vector<VSEnvelope>& envelopes = m_result->layers.back().envelopes;
    VSEnvelope& envelope = envelopes.emplace_back();
    m_bank.ReadU32();  // id
    m_bank.ReadName();
    envelope.input = static_cast<VSEnvelope::Input>(m_bank.ReadU32());
    envelope.target = static_cast<VSEnvelope::Target>(m_bank.ReadU32());
    ReadList(&Parser::ReadEnvelopePoint);

    // Tested only after the points have been read, so that dropping an envelope does not upset the
    // read position. An envelope without points cannot be kept, as evaluation reads the first and
    // last one unasked.
    if (envelope.input > VSEnvelope::Input::Load || envelope.target > VSEnvelope::Target::Pitch ||
        envelope.points.empty())
        envelopes.pop_back();
}

void Parser::ReadEnvelopePoint()
{
    VSEnvelopePoint& point = m_result->layers.back().envelopes.back().points.emplace_back();
    point.cosine = m_bank.ReadU32() == 1;
    point.x = m_bank.ReadF32();
    point.y = m_bank.ReadF32();
}

void Parser::ReadLayerSound()
{
    VSLayerSoundRecord sound;
    sound.name = m_bank.ReadName();
    VSLayerRecord* layer = FindById(m_result->layers, m_bank.ReadI32());
    const bool hasSegment = ReadSegmentOf(sound);
    sound.referenceRpm = m_bank.ReadI32();
    sound.lowRpm = m_bank.ReadI32();
    sound.highRpm = m_bank.ReadI32();
    sound.fadeInEndRpm = m_bank.ReadI32();
    sound.fadeOutStartRpm = m_bank.ReadI32();
    sound.fadeIn = ReadFade();
    // Older banks store one curve for both ends. Reading a second one there would shift every
    // field that follows.
    sound.fadeOut = m_bank.GetVersion() >= VSBankStream::Version::FadeOutCurves ? ReadFade() : sound.fadeIn;
    sound.loop = m_bank.ReadU32() != 0;
    // The version test has to come first: it keeps the field from being read in banks that do not
    // have it.
    sound.stopsOutsideRange = m_bank.GetVersion() >= VSBankStream::Version::StopOutsideRange && m_bank.ReadU32() != 0;
    sound.pitchFollowsRpm = m_bank.ReadU32() != 0;

    if (!layer)
        Log(kLogError, "Cannot find layer associated with sound labeled %s !\n", sound.name.c_str());
    else if (!hasSegment || (sound.pitchFollowsRpm && sound.referenceRpm <= 0))
        Log(kLogError, "Cannot add sound %s to layer %s!\n", sound.name.c_str(), layer->name.c_str());
    else
        layer->sounds.push_back(std::move(sound));
}

void Parser::ReadExtraSetting()
{
    const auto key = static_cast<ExtraKey>(m_bank.ReadU32());
    const float value = m_bank.ReadF32();
    switch (key)
    {
    case ExtraKey::WobbleRate: m_result->wobbleRate = value; break;
    case ExtraKey::WobbleDepth: m_result->wobbleDepth = value; break;
    case ExtraKey::OutputGain: m_result->outputGain = value; break;
    // The setting may occur several times, once for each wobbling layer, so marks made earlier are
    // kept.
    case ExtraKey::WobblingLayer:
        for (VSLayerRecord& layer : m_result->layers)
            layer.wobbles = layer.wobbles || layer.id == WholeNumber(value);
        break;
    }
}

VSLayerSoundRecord::Fade Parser::ReadFade()
{
    using Fade = VSLayerSoundRecord::Fade;
    // Unknown values fall back to the quarter sine.
    const auto fade = static_cast<Fade>(m_bank.ReadI32());
    return fade == Fade::Linear || fade == Fade::Silent ? fade : Fade::QuarterSine;
}

bool Parser::ReadSegmentOf(VSSoundRecord& sound)
{
    const int32_t id = m_bank.ReadI32();
    // The search does not stop at a match, so among segments with the same id the last one counts.
    for (const VSAudioSegment& segment : m_segments)
    {
        if (segment.id == id)
            sound.segment = segment;
    }
    // Without a match the segment keeps its default size of 0, so a missing and an empty segment
    // are refused alike.
    if (sound.segment.size == 0)
        Log(kLogError, "Cannot find audio segment for sound labeled %s !\n", sound.name.c_str());
    return sound.segment.size != 0;
}
}  // namespace

std::optional<VSConfiguration> ParseSoundPackage(VSBankStream& bank, const std::string& name)
{
    return Parser(bank, name).Parse();
}
}  // namespace tny::vs
