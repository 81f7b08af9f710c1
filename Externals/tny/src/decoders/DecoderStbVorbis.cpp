#include "core/ByteReader.h"
#include "tny/DecoderInterface.h"
#include "tny/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace tny
{
namespace
{

ssize_t ReadCursor(void* cursor, char* buffer, size_t bytes)
{
    return static_cast<StreamCursorInterface*>(cursor)->Read(buffer, static_cast<int>(bytes));
}

/// As with a file, seeking beyond the end succeeds and leaves nothing to read.
int SeekCursor(void* cursor, off64_t* offset, int whence)
{
    auto& stream = *static_cast<StreamCursorInterface*>(cursor);
    if (whence != SEEK_SET)
        *offset += whence == SEEK_CUR ? stream.Tell() : stream.GetSize();
    if (*offset < 0)
        return -1;
    return stream.Seek(static_cast<int>(std::min<off64_t>(*offset, stream.GetSize())), SeekOrigin::Start);
}

constexpr std::string_view kCapturePattern = "OggS";
constexpr size_t kPageHeaderSize = 27;
constexpr size_t kPageFlagsOffset = 5;
constexpr size_t kSegmentCountOffset = 26;
constexpr uint8_t kContinuedPacketFlag = 0x01;
constexpr uint8_t kLastSegmentSize = 255;  ///< a segment of any smaller size ends its packet
/// The whole identification header, which the library reads from the first page without looking at its segments.
constexpr int kIdentificationSize = 30;
constexpr size_t kCommentSignatureSize = 7;  ///< the packet type and "vorbis"

struct SPage
{
    bool continuesPacket = false;
    std::vector<uint8_t> segmentSizes;
};

bool ReadPageHeader(StreamCursorInterface& stream, SPage& page)
{
    std::array<uint8_t, kPageHeaderSize> header{};
    if (stream.Read(header.data(), int(header.size())) != int(header.size()) ||
        std::memcmp(header.data(), kCapturePattern.data(), kCapturePattern.size()) != 0)
        return false;
    page.continuesPacket = header[kPageFlagsOffset] & kContinuedPacketFlag;
    page.segmentSizes.resize(header[kSegmentCountOffset]);
    const int count = static_cast<int>(page.segmentSizes.size());
    return stream.Read(page.segmentSizes.data(), count) == count;
}

/// The comment header as the library finds it: on the page that follows the identification header, and on the pages
/// that continue it. Empty when the pages break off before it ends.
std::vector<uint8_t> ReadCommentPacket(StreamCursorInterface& stream)
{
    SPage page;
    std::array<uint8_t, kIdentificationSize> identification{};
    if (!ReadPageHeader(stream, page) || stream.Read(identification.data(), kIdentificationSize) != kIdentificationSize)
        return {};

    std::vector<uint8_t> packet;
    for (bool firstPage = true;; firstPage = false)
    {
        if (!ReadPageHeader(stream, page) || page.continuesPacket == firstPage)
            return {};
        for (const uint8_t size : page.segmentSizes)
        {
            const size_t start = packet.size();
            packet.resize(start + size);
            if (stream.Read(packet.data() + start, size) != size)
                return {};
            if (size < kLastSegmentSize)
                return packet;
        }
    }
}

/// The library trusts the lengths in the comment header: it allocates what they say before it reads, and on a failed
/// allocation, or at the end of the packet, it writes before its block and frees pointers that it never set. So every
/// length must fit in what follows it.
bool HasSoundComments(StreamCursorInterface& stream)
{
    const std::vector<uint8_t> packet = ReadCommentPacket(stream);
    ByteReader reader(packet);
    reader.Skip(kCommentSignatureSize);
    reader.Skip(reader.Read<uint32_t>());  // the vendor
    const uint32_t commentCount = reader.Read<uint32_t>();
    for (uint32_t i = 0; i < commentCount && !reader.HasOverrun(); ++i)
        reader.Skip(reader.Read<uint32_t>());
    reader.Skip(1);  // the framing bit
    return !packet.empty() && !reader.HasOverrun();
}

/// The library reads only C files, so it is given one that is backed by the cursor.
std::FILE* OpenAsFile(StreamCursorInterface& stream)
{
    return fopencookie(&stream, "rb", {&ReadCursor, nullptr, &SeekCursor, nullptr});
}

class DecoderStbVorbisCursor final : public DecoderCursorInterface
{
public:
    explicit DecoderStbVorbisCursor(StreamCursorInterface& stream)
        : DecoderCursorInterface(stream), m_file(OpenAsFile(stream), &std::fclose)
    {
        const int start = stream.Tell();
        if (!HasSoundComments(stream))
        {
            Log(kLogWarning, "Could not open vorbis stream: its comment header is damaged\n");
            return;
        }
        stream.Seek(start, SeekOrigin::Start);
        int error = 0;
        if (m_file)
            m_vorbis.reset(stb_vorbis_open_file(m_file.get(), false, &error, nullptr));
        if (!m_vorbis)
        {
            Log(kLogWarning, "Could not open vorbis stream, error %d\n", error);
            return;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(m_vorbis.get());
        m_format = {info.channels, static_cast<int>(info.sample_rate), 16,
                    stb_vorbis_stream_length_in_samples(m_vorbis.get())};
    }

    int Decode(void* buffer, int bytes) override
    {
        if (!m_vorbis || bytes < m_format.BytesPerFrame())
            return 0;
        // The stream ends where its last whole page says: the decoder would go on into a page that was cut short, and
        // a conversion to memory stops at that length too.
        const auto wanted =
            static_cast<int>(std::min<int64_t>(bytes / m_format.BytesPerFrame(), m_format.frameCount - m_position));
        const int frames = wanted <= 0 ? 0
                                       : stb_vorbis_get_samples_short_interleaved(m_vorbis.get(), m_format.channels,
                                                                                  static_cast<short*>(buffer),
                                                                                  wanted * m_format.channels);
        m_position += frames;
        // A stream that yields nothing from its very start would loop in silence for ever.
        if (m_loop && m_position > 0 && (frames == 0 || m_position >= m_format.frameCount))
            Seek(0);
        else if (frames == 0)
            m_ended = true;
        return frames * m_format.BytesPerFrame();
    }

    bool HasData() override
    {
        if (!m_vorbis || m_ended)
            return false;
        if (m_loop && m_position >= m_format.frameCount)
            Seek(0);
        return m_position < m_format.frameCount;
    }

    int Seek(uint32_t frame) override
    {
        if (frame != 0)
            LogAssertion("Vorbis decoder can only seek to 0");
        if (frame > m_format.frameCount)
            Log(kLogNotice, "Decoder seek failed : position is outside stream");
        if (frame != 0 || !m_vorbis)
            return -1;
        stb_vorbis_seek_start(m_vorbis.get());
        m_position = 0;
        m_ended = false;
        return 0;
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> m_vorbis{nullptr, &stb_vorbis_close};
    uint32_t m_position = 0;  ///< frames
    bool m_ended = false;
};

class DecoderStbVorbis final : public DecoderInterface
{
public:
    std::unique_ptr<DecoderCursorInterface> CreateNewCursor(StreamCursorInterface& stream) override
    {
        return std::make_unique<DecoderStbVorbisCursor>(stream);
    }

    DecoderType GetDecoderType() const override { return DecoderType::Vorbis; }
};

}  // namespace

std::unique_ptr<DecoderInterface> DecoderStbVorbisFactory(const DecoderParams&)
{
    return std::make_unique<DecoderStbVorbis>();
}

}  // namespace tny
