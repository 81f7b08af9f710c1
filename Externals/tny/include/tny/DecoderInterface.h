#pragma once

#include "tny/AudioFormat.h"
#include "tny/StreamInterface.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

namespace tny
{

enum class DecoderType
{
    None = -1,
    Raw = 0,
    Wav = 1,
    Vorbis = 2,
    Musepack = 3,
    Native = 4,
    Reserved = 5,
};

/// One decoding of a sound, for one thread at a time. It must outlive neither its decoder nor its stream cursor.
class DecoderCursorInterface
{
public:
    explicit DecoderCursorInterface(StreamCursorInterface& stream) : m_stream(stream) {}
    virtual ~DecoderCursorInterface() = default;
    DecoderCursorInterface(const DecoderCursorInterface&) = delete;
    DecoderCursorInterface& operator=(const DecoderCursorInterface&) = delete;

    /// All zero when the stream cannot be decoded.
    const AudioFormat& GetFormat() const { return m_format; }
    StreamCursorInterface& GetStreamCursor() const { return m_stream; }

    /// Writes whole frames of interleaved PCM and returns their bytes: 0 at the end or on failure.
    virtual int Decode(void* buffer, int bytes) = 0;
    /// As `Decode`, but a cursor that `IsInMemory` points `buffer` at its own bytes instead of copying.
    virtual int DecodeBuffer(uint8_t*& buffer, int bytes) { return Decode(buffer, bytes); }
    virtual bool IsInMemory() const { return false; }

    /// A looping cursor at its end first returns to the start.
    virtual bool HasData() = 0;
    /// 0, or -1 on failure.
    virtual int Seek(uint32_t frame) = 0;
    virtual void Reset() { Seek(0); }
    virtual void SetLoop(bool loop) { m_loop = loop; }

    /// Interactive music only: a change of state, and taking back decoded bytes so that it is heard sooner.
    virtual bool CanRequestState(std::string_view /*name*/) { return false; }
    virtual void RequestState(std::string_view /*name*/) {}
    virtual int GetRewindableBytes() const { return 0; }
    virtual void Rewind(int /*bytes*/) {}

protected:
    /// Where a seek lands: beyond the end it wraps when looping, and stops at the end otherwise.
    uint32_t ClampSeek(uint32_t frame) const
    {
        const uint32_t total = m_format.frameCount;
        if (frame <= total)
            return frame;
        return m_loop && total != 0 ? frame % total : total;
    }

    StreamCursorInterface& m_stream;
    AudioFormat m_format;
    bool m_loop = false;
};

/// Turns the bytes of one sound into PCM. What the first cursor parses is shared by the later ones.
class DecoderInterface
{
public:
    virtual ~DecoderInterface() = default;

    /// Never null; look at the cursor's format.
    virtual std::unique_ptr<DecoderCursorInterface> CreateNewCursor(StreamCursorInterface& stream) = 0;
    virtual DecoderType GetDecoderType() const = 0;
    /// Null for all but raw PCM.
    virtual const AudioFormat* GetRawFormat() const { return nullptr; }
};

/// The format of raw PCM, or the sample rate that a Musepack stream is to report.
using DecoderParams = std::variant<std::monostate, AudioFormat, int>;

std::unique_ptr<DecoderInterface> DecoderRawFactory(const DecoderParams& params);
std::unique_ptr<DecoderInterface> DecoderMSWavFactory(const DecoderParams& params = {});
std::unique_ptr<DecoderInterface> DecoderStbVorbisFactory(const DecoderParams& params = {});
std::unique_ptr<DecoderInterface> DecoderMPC8Factory(const DecoderParams& params = {});
std::unique_ptr<DecoderInterface> DecoderNativeFactory(const DecoderParams& params = {});

}  // namespace tny
