/*
 * Walks the chunks of a RIFF file from the start of the stream and gathers the format, the fact
 * count and the place of each data payload, without reading the audio. Parse runs WalkChunks,
 * which gives the RIFF chunk to ReadRiff and the others to ReadChunk; a "fmt " chunk goes on to
 * ReadFormat. They share the stream's cursor, so a handler has to leave it where the next header
 * is looked for.
 */
#include "decoders/WavHeader.h"

#include "tny/Log.h"

#include <algorithm>

namespace tny
{
namespace
{

constexpr int kChunkHeaderSize = 8;
constexpr int kRiffHeaderSize = 12;
// The 16 bytes are the fields up to the bits per sample. The 1030 are the extension size, the
// frames per block and the pair count at two bytes each, plus 256 coefficient pairs of four bytes.
constexpr int kMaxFormatSize = 16 + 1030;
constexpr size_t kExtensibleSize = 22;

/// The GUID of an extensible format's sub-format after its first four bytes, which hold an ordinary format tag.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

class WavParser
{
public:
    explicit WavParser(StreamCursorInterface& stream) : m_stream(stream) {}

    std::optional<WavHeader> Parse()
    {
        const int position = m_stream.Tell();
        if (!WalkChunks())
            return std::nullopt;
        if (m_header.dataChunks.empty())
        {
            LogAssertion("Invalid wav file. Doesn't contain a data chunk.");
            return std::nullopt;
        }
        // Checked after the whole walk, because a chunk whose name starts with "tny" may stand
        // anywhere in the file.
        const WaveFormatTag tag = m_header.format.tag;
        if ((tag == WaveFormatTag::MsAdpcm || tag == WaveFormatTag::ImaAdpcm) && !m_fromOwnEncoder)
            Log(kLogWarning, "An adpcm file was not encoded with tny encoder. This may cause playback issues !");
        m_stream.Seek(position, SeekOrigin::Start);
        // Moves the header out of the member, so a parser serves one call.
        return std::move(m_header);
    }

private:
    // The default argument is evaluated at the call, so the log gets the line of the check that
    // failed. Returning false lets callers put it after a failed Skip.
    static bool Fail(const char* reason, int line = __builtin_LINE())
    {
        LogAssertion(reason, "ParseFile", line);
        return false;
    }

    std::vector<uint8_t> Read(int size)
    {
        std::vector<uint8_t> bytes(size);
        bytes.resize(m_stream.Read(bytes.data(), size));
        return bytes;
    }

    bool Skip(int bytes) { return bytes == 0 || m_stream.Seek(bytes, SeekOrigin::Current) == 0; }

    bool WalkChunks()
    {
        if (m_stream.Seek(0, SeekOrigin::Start) != 0)
            return Fail("Wav file parsing seek failure (on file opening).");
        for (bool first = true; !m_stream.EndOfStream() && m_stream.Tell() < m_end; first = false)
        {
            const int position = m_stream.Tell();
            if (position < 0)
                return Fail("Wav file access failure (tell() < 0).");
            // Chunks start at even offsets: after a payload that ends at 49, one padding byte is
            // skipped and the next header is read at 50.
            if (!Skip(position % 2))
                return Fail("Corrupt wave file! Wav file parsing seek failure (on alignment).");

            const auto bytes = Read(kChunkHeaderSize);
            ByteReader reader(bytes);
            const std::string_view id = reader.TakeText(4);
            const auto size = reader.Read<int32_t>();
            // A cut-off header or a first chunk other than RIFF ends the walk without an error
            // here; Parse then fails only if no data chunk was found.
            if (reader.HasOverrun() || (first && id != "RIFF"))
                break;
            if (!(id == "RIFF" ? ReadRiff(static_cast<uint32_t>(size)) : ReadChunk(id, size)))
                return false;
        }
        return true;
    }

    // Consumes just the form type, so the walk goes on with the chunks inside the RIFF payload. A
    // form other than "WAVE" is recorded, not refused.
    bool ReadRiff(uint32_t size)
    {
        m_header.isWave = ByteReader(Read(4)).TakeText(4) == "WAVE";
        // The size field leaves out its own eight-byte header, so 1036 gives an end at 1044. The
        // sum is 64-bit because a size near 4 GiB would wrap in 32 bits.
        m_end = int64_t{size} + kChunkHeaderSize;
        if (m_stream.GetSize() < m_end)
            return Fail("Corrupt wave file! Missing data.");
        if (m_stream.GetSize() > m_end)
            Log(kLogWarning, "WAV file contains random unknown data after valid data.");
        return true;
    }

    bool ReadChunk(std::string_view id, int size)
    {
        if (size < 0)
            return Fail("Corrupt wave file! Negative sized chunk!");
        if (id == "fmt ")
            return ReadFormat(size);
        if (id == "data")
        {
            m_header.dataChunks.push_back({m_stream.Tell(), size});
            return Skip(size) || Fail("Corrupt wave file! Wav file parsing seek failure (bad data chunk).");
        }
        if (id == "fact")
        {
            const auto bytes = Read(std::min<int>(size, sizeof(uint32_t)));
            m_header.factFrameCount = ByteReader(bytes).Read<uint32_t>();
            // What was read comes off the size, so the Skip below covers just the rest of the
            // chunk.
            size -= static_cast<int>(bytes.size());
        }
        m_fromOwnEncoder |= id.starts_with("tny");
        return Skip(size) || Fail("Corrupt wave file! Wav file parsing seek failure (on unrecognized chunk).");
    }

    bool ReadFormat(int size)
    {
        const auto bytes = Read(std::min(size, kMaxFormatSize));
        ByteReader reader(bytes);
        WaveFormat& format = m_header.format;
        format.tag = reader.Read<WaveFormatTag>();
        format.channels = reader.Read<uint16_t>();
        format.sampleRate = reader.Read<int32_t>();
        reader.Skip(sizeof(uint32_t));  // byte rate
        format.blockAlign = reader.Read<uint16_t>();
        format.bitsPerSample = reader.Read<uint16_t>();
        const auto extensionSize = reader.Read<uint16_t>();
        if (format.tag == WaveFormatTag::Extensible && extensionSize >= kExtensibleSize)
            ReadExtensible(reader, format);
        if (format.tag == WaveFormatTag::MsAdpcm)
            format.msAdpcm = MsAdpcmExtension::Read(reader);
        return Skip(size - static_cast<int>(bytes.size())) ||
               Fail("Corrupt wave file! Wav file parsing seek failure (bad seek on fmt chunk).");
    }

    /// What sox and others write above 16 bits or two channels: the valid bits, the speaker positions and a GUID
    /// whose first word is the format's real tag. Other GUIDs keep the extensible tag, which nothing decodes.
    static void ReadExtensible(ByteReader& reader, WaveFormat& format)
    {
        reader.Skip(sizeof(uint16_t) + sizeof(uint32_t));  // valid bits, speaker positions
        const auto tag = reader.Read<uint32_t>();
        const auto tail = reader.Take(sizeof(kSubFormatTail));
        // Without the range test the cast would cut 0x10001 down to 1, which is Pcm.
        if (!reader.HasOverrun() && tag <= UINT16_MAX && std::ranges::equal(tail, kSubFormatTail))
            format.tag = static_cast<WaveFormatTag>(tag);
    }

    StreamCursorInterface& m_stream;
    WavHeader m_header;
    // Starts at twelve so that the loop is entered for the RIFF chunk, whose size then sets the
    // real end.
    int64_t m_end = kRiffHeaderSize;
    bool m_fromOwnEncoder = false;
};

}  // namespace

std::optional<WavHeader> WavHeader::ParseFile(StreamCursorInterface& stream)
{
    return WavParser(stream).Parse();
}

}  // namespace tny
