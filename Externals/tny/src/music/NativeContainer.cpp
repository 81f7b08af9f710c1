/*
 * Reads the tables of an interactive music file into a NativeContainer and rejects the file if
 * they do not fit together. Parse checks the header, loads the chunks before the audio into memory
 * and hands each to a reader chosen by its tag. Records that extend an earlier one look it up at
 * once, so segments must precede their cues, playlists their groups, groups their elements, and
 * states their transitions. The remaining references are checked after the last chunk, when the
 * tables are complete.
 */
#include "music/NativeContainer.h"

#include "core/ByteReader.h"
#include "tny/Log.h"

#include <algorithm>

namespace tny
{
namespace
{

constexpr std::string_view kMagic = "TnyN";
// The tag and five 32-bit fields, of which Parse uses the first and the last.
constexpr int kHeaderSize = 24;
constexpr int kChunkHeaderSize = 8;
constexpr size_t kStateNameSize = 28;
constexpr int kMaxChannels = 8;
/// Leaves room to add positions and delays in 32 bits.
constexpr int kMaxSegmentFrames = 1 << 28;

// Null when the index is negative or past the end. The record readers turn that into a failure.
template <class T>
T* At(std::vector<T>& table, int index)
{
    return index >= 0 && index < std::ssize(table) ? &table[index] : nullptr;
}

class ContainerParser
{
public:
    explicit ContainerParser(StreamCursorInterface& stream) : m_stream(stream) {}

    /// Null on success, else the reason.
    const char* Parse();

    NativeContainer container;

private:
    /// A record that is too short reads as zeros, and the rest of one that is too long is ignored.
    using RecordReader = bool (ContainerParser::*)(ByteReader& record);

    bool ReadChunk(std::string_view tag, ByteReader payload);
    bool ReadTable(ByteReader payload, RecordReader readRecord);
    void ReadFormat(ByteReader& payload);
    bool ReadSegment(ByteReader& record);
    bool ReadCue(ByteReader& record);
    bool ReadPlaylist(ByteReader& record);
    bool ReadGroup(ByteReader& record);
    bool ReadElement(ByteReader& record);
    bool ReadState(ByteReader& record);
    bool ReadTransition(ByteReader& record);
    bool ReadRule(ByteReader& record);
    bool CompleteCues();
    bool CheckIndices();

    StreamCursorInterface& m_stream;
    int64_t m_dataOffset = 0;
    // Segments named by playlist elements, kept for CheckIndices because the segment table may
    // come after the elements.
    std::vector<int> m_usedSegments;
};

const char* ContainerParser::Parse()
{
    std::vector<uint8_t> bytes(kHeaderSize);
    if (m_stream.Seek(0, SeekOrigin::Start) != 0 || m_stream.Read(bytes.data(), kHeaderSize) != kHeaderSize)
        return "the header is cut short";
    ByteReader header(bytes);
    if (header.TakeText(kMagic.size()) != kMagic)
        return "the tag is missing";
    // Widened to 64 bits first, so that a large field cannot wrap around.
    const int64_t chunksStart = int64_t{header.Read<uint32_t>()} + kChunkHeaderSize;
    header.Skip(3 * sizeof(uint32_t));
    m_dataOffset = header.Read<uint32_t>();

    // The last eight bytes before the audio are left out. A first field of 16 and an audio offset
    // of 1032 give a start of 24 and 1000 bytes of chunks.
    const int64_t chunksSize = m_dataOffset - kChunkHeaderSize - chunksStart;
    // Checked before the resize, so a damaged offset cannot ask for more memory than the file is
    // long.
    if (chunksSize < 0 || m_dataOffset > m_stream.GetSize())
        return "the audio lies outside the file";
    bytes.resize(chunksSize);
    if (m_stream.Seek(static_cast<int>(chunksStart), SeekOrigin::Start) != 0 ||
        m_stream.Read(bytes.data(), static_cast<int>(chunksSize)) != chunksSize)
        return "the chunks cannot be read";

    for (ByteReader chunks(bytes); chunks.Remaining() > 0;)
    {
        const std::string_view tag = chunks.TakeText(4);
        const ByteReader payload(chunks.Take(chunks.Read<uint32_t>()));
        // Stops on a chunk that claims more bytes than are left, before its payload is read.
        if (chunks.HasOverrun() || !ReadChunk(tag, payload))
            return "a chunk is damaged";
    }
    if (container.format.channels < 1 || container.format.channels > kMaxChannels)
        return "the number of channels is not supported";
    // Has to wait for the last chunk, since the cues of a segment arrive one record at a time.
    if (!CompleteCues())
        return "an exit cue precedes its entry cue";
    return CheckIndices() ? nullptr : "an index lies outside its table";
}

bool ContainerParser::ReadChunk(std::string_view tag, ByteReader payload)
{
    static constexpr std::pair<std::string_view, RecordReader> kTables[] = {
        {"Segm", &ContainerParser::ReadSegment},    {"Cues", &ContainerParser::ReadCue},
        {"Plst", &ContainerParser::ReadPlaylist},   {"Grps", &ContainerParser::ReadGroup},
        {"Grpe", &ContainerParser::ReadElement},    {"Stat", &ContainerParser::ReadState},
        {"Trsn", &ContainerParser::ReadTransition}, {"Rule", &ContainerParser::ReadRule},
    };
    for (const auto& [tableTag, readRecord] : kTables)
    {
        if (tag == tableTag)
            return ReadTable(payload, readRecord);
    }
    if (tag == "Afmt")
        ReadFormat(payload);
    else if (tag == "Msae")
        container.format.msAdpcm = MsAdpcmExtension::Read(payload);
    // Chunks with other tags are skipped without an error.
    return true;
}

bool ContainerParser::ReadTable(ByteReader payload, RecordReader readRecord)
{
    const auto count = payload.Read<uint32_t>();
    // More records than bytes would make each one empty. Refusing them also keeps a damaged count
    // from driving the loop below.
    if (payload.HasOverrun() || count > payload.Remaining())
        return false;
    // The size of a record is not stored but follows from the payload: 62 bytes for 3 records give
    // 20 each, and the last 2 bytes are ignored.
    const size_t recordSize = count > 0 ? payload.Remaining() / count : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        ByteReader record(payload.Take(recordSize));
        if (!(this->*readRecord)(record))
            return false;
    }
    return true;
}

void ContainerParser::ReadFormat(ByteReader& payload)
{
    WaveFormat& format = container.format;
    format.tag = payload.Read<WaveFormatTag>();
    format.channels = payload.Read<uint16_t>();
    format.sampleRate = payload.Read<int32_t>();
    format.blockAlign = payload.Read<uint16_t>();
    // Not taken from the file, because the cursor decodes to 16-bit samples.
    format.bitsPerSample = 16;
}

bool ContainerParser::ReadSegment(ByteReader& record)
{
    const int64_t offset = m_dataOffset + record.Read<uint32_t>();
    const auto size = record.Read<uint32_t>();
    const auto frames = record.Read<int32_t>();
    // The sum is 64 bits wide and is checked before the offset and size are narrowed. At least one
    // frame is required, so that the last frame, frameCount - 1, is a valid cue.
    if (offset + size > m_stream.GetSize() || frames < 1 || frames > kMaxSegmentFrames)
        return false;
    container.segments.push_back({static_cast<int>(offset), static_cast<int>(size), frames});
    return true;
}

bool ContainerParser::ReadCue(ByteReader& record)
{
    record.Skip(sizeof(uint32_t));
    Segment* segment = At(container.segments, record.Read<int32_t>());
    // The order of the records gives the cues their meaning. After the start cue that each segment
    // has from the outset, the first is the entry, the second the exit, and later ones are custom.
    if (segment)
        segment->cues.push_back(std::clamp(record.Read<int32_t>(), 0, segment->frameCount - 1));
    return segment != nullptr;
}

bool ContainerParser::ReadPlaylist(ByteReader& record)
{
    const auto order =
        record.Read<uint32_t>() == 0 ? NativePlaylist::Order::OneAfterAnother : NativePlaylist::Order::InTurn;
    container.playlists.emplace_back(order, record.Read<int32_t>());
    return true;
}

bool ContainerParser::ReadGroup(ByteReader& record)
{
    NativePlaylist* playlist = At(container.playlists, record.Read<int32_t>());
    record.Skip(sizeof(uint32_t));
    const bool random = record.Read<uint32_t>() != 0;
    const auto historySize = record.Read<int32_t>();
    // Braces evaluate from left to right, so the two counts are read in file order. Function
    // arguments would not guarantee that.
    const GroupCounts counts{record.Read<int32_t>(), record.Read<int32_t>()};
    // Elements name their group by its place in the playlist, so the groups must be added in file
    // order.
    if (playlist)
        playlist->AddGroup(random ? PlaylistGroup(RandomGroup(counts, historySize)) : SequentialGroup(counts));
    return playlist != nullptr;
}

bool ContainerParser::ReadElement(ByteReader& record)
{
    NativePlaylist* playlist = At(container.playlists, record.Read<int32_t>());
    const auto index = record.Read<int32_t>();
    const auto group = record.Read<uint32_t>();
    const PlaylistElement element{.segment = record.Read<int32_t>(),
                                  .startFromBeginning = record.Read<uint32_t>() != 0,
                                  .playToEnd = record.Read<uint32_t>() != 0,
                                  .loopCount = record.Read<int32_t>()};
    // The playlist and the group are checked right away, the segment only in CheckIndices.
    m_usedSegments.push_back(element.segment);
    return playlist && playlist->AddPlaylistElement(element, index, group, record.Read<int32_t>());
}

bool ContainerParser::ReadState(ByteReader& record)
{
    // A state is numbered by the place of its record. Playlist and transition row are appended
    // together, so both tables have one entry per state.
    const int state = static_cast<int>(container.statePlaylists.size());
    container.statePlaylists.push_back(record.Read<int32_t>());
    const std::string_view name = record.TakeText(kStateNameSize);
    // The name ends at the first zero byte, or fills the whole field if there is none. When a name
    // occurs twice, the later state gets it.
    container.statesByName[std::string(name.substr(0, name.find('\0')))] = state;
    container.transitions.emplace_back();
    return true;
}

bool ContainerParser::ReadTransition(ByteReader& record)
{
    auto* row = At(container.transitions, record.Read<int32_t>());
    record.Skip(sizeof(uint32_t));
    // The target state is the place in the row: the third record for source 0 describes the move
    // from state 0 to state 2.
    if (row)
        row->push_back({record.Read<int32_t>(), record.Read<uint32_t>() != 0});
    return row != nullptr;
}

bool ContainerParser::ReadRule(ByteReader& record)
{
    // Designated initializers are evaluated in the order written, which has to stay that of the
    // fields in the file.
    container.rules.push_back({.keepPosition = record.Read<uint32_t>() != 0,
                               .sync = record.Read<SyncType>(),
                               .startFromBeginning = record.Read<uint32_t>() != 0,
                               .playToEnd = record.Read<uint32_t>() != 0,
                               .fadeInLength = record.Read<float>(),
                               .fadeInOffset = record.Read<float>(),
                               .fadeOutLength = record.Read<float>(),
                               .fadeOutOffset = record.Read<float>()});
    return true;
}

// Fills in missing cues, so that each segment ends up with at least four and the accessors of
// Segment stay in range. With 1000 frames, {0} becomes {0, 0, 999, 999} and {0, 200} becomes {0,
// 200, 999, 999}.
bool ContainerParser::CompleteCues()
{
    for (Segment& segment : container.segments)
    {
        const int lastFrame = segment.frameCount - 1;
        if (segment.cues.size() == 1)
            segment.cues.push_back(0);
        if (segment.cues.size() == 2)
            segment.cues.push_back(lastFrame);
        segment.cues.push_back(lastFrame);
        if (segment.EntryCue() > segment.ExitCue())
            return false;
    }
    return true;
}

bool ContainerParser::CheckIndices()
{
    const auto isSegment = [this](int index) { return At(container.segments, index) != nullptr; };
    const auto isPlaylist = [this](int index) { return At(container.playlists, index) != nullptr; };
    const auto hasKnownRules = [this](const std::vector<Transition>& row) {
        // A negative rule passes, as it stands for the absence of a transition. FindTransition
        // filters it out.
        return std::ranges::all_of(
            row, [this](int rule) { return rule < std::ssize(container.rules); }, &Transition::rule);
    };
    // At least one state is required because the cursor starts with state 0 when none was asked
    // for.
    return !container.statePlaylists.empty() && std::ranges::all_of(m_usedSegments, isSegment) &&
           std::ranges::all_of(container.statePlaylists, isPlaylist) &&
           std::ranges::all_of(container.transitions, hasKnownRules);
}

}  // namespace

std::optional<NativeContainer> NativeContainer::ParseFile(StreamCursorInterface& stream)
{
    ContainerParser parser(stream);
    if (const char* reason = parser.Parse())
    {
        Log(kLogError, "Invalid tzq file: %s\n", reason);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, so without std::move all the tables would be
    // copied.
    return std::move(parser.container);
}

const Transition* NativeContainer::FindTransition(int from, int to) const
{
    // `from` must be a valid state, as it is not checked. `to` may lie past the end of a short
    // row, which then means no transition.
    const std::vector<Transition>& row = transitions[from];
    return to < std::ssize(row) && row[to].rule >= 0 ? &row[to] : nullptr;
}

}  // namespace tny
