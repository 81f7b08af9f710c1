/*
 * Decodes a sound held in memory through the engine's stream and decoder interfaces, with the file
 * extension or the caller choosing the decoder. Construction builds a chain of stream, stream
 * cursor, decoder and decoder cursor. Read pulls blocks from the end of that chain, and a further
 * call goes on from where the last one stopped.
 */
#include "Tny/Support/Decoding.h"

#include "Support/TestFiles.h"
#include "Tny/Support/EngineRig.h"

#include <algorithm>

namespace test
{
namespace
{

std::unique_ptr<tny::DecoderInterface> CreateDecoder(tny::DecoderType type)
{
    // Types not named here, None among them, get the MSWav decoder.
    switch (type)
    {
    case tny::DecoderType::Vorbis: return tny::DecoderStbVorbisFactory();
    case tny::DecoderType::Musepack: return tny::DecoderMPC8Factory();
    case tny::DecoderType::Native: return tny::DecoderNativeFactory();
    default: return tny::DecoderMSWavFactory();
    }
}

}  // namespace

Decoding::Decoding(const std::filesystem::path& path) : Decoding(ReadFile(path), DecoderTypeOf(path)) {}

// The initialisers run in the order in which the members are declared and each uses an earlier
// one, so that order must be kept.
Decoding::Decoding(const std::string& bytes, tny::DecoderType type)
    : m_stream(tny::StreamMemoryBufferFactory(tny::MemoryBufferParams::Adopt({bytes.begin(), bytes.end()}))),
      m_streamCursor(m_stream->CreateNewCursor()), m_decoder(CreateDecoder(type)),
      m_cursor(m_decoder->CreateNewCursor(*m_streamCursor))
{
}

Signal Decoding::Read(int frames, int framesPerCall)
{
    const int frameBytes = m_cursor->GetFormat().BytesPerFrame();
    Signal samples;
    while (frames > 0 && m_cursor->HasData())
    {
        const int wanted = std::min(frames, framesPerCall);
        // Rounded up to whole samples, so that an odd number of bytes still fits.
        Signal block((wanted * frameBytes + 1) / 2);
        const int bytes = m_cursor->Decode(block.data(), wanted * frameBytes);
        // Without this, a cursor that reports data but decodes none would keep the loop going for
        // ever.
        if (bytes == 0)
            break;
        samples.insert(samples.end(), block.begin(), block.begin() + bytes / 2);
        frames -= bytes / frameBytes;
    }
    return samples;
}

}  // namespace test
