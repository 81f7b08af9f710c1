#pragma once

#include "tny/DecoderInterface.h"
#include "tny/StreamInterface.h"

#include <memory>

namespace tny
{

/// A decoder cursor with the stream cursor beneath it.
struct SoundCursor
{
    std::unique_ptr<StreamCursorInterface> stream;
    std::unique_ptr<DecoderCursorInterface> decoder;  ///< null when the stream cannot be opened
};

/// The bytes of a sound and the way to decode them. Each step says whether it succeeded.
class SoundData
{
public:
    SoundData(std::unique_ptr<StreamInterface> stream, std::unique_ptr<DecoderInterface> decoder)
        : m_stream(std::move(stream)), m_decoder(std::move(decoder))
    {
    }

    bool ReadFormat();
    /// Replaces the stream with a copy in memory.
    bool ConvertToRamBufferSource();
    /// Replaces stream and decoder with the decoded PCM.
    bool ConvertToRawSource();

    const AudioFormat& GetFormat() const { return m_format; }
    SoundCursor OpenCursor() const;

private:
    std::unique_ptr<StreamInterface> m_stream;
    std::unique_ptr<DecoderInterface> m_decoder;
    AudioFormat m_format;
};

}  // namespace tny
