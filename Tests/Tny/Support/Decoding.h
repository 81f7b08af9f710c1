#pragma once

#include "Tny/Support/Signal.h"
#include "tny/DecoderInterface.h"

#include <filesystem>
#include <string>

namespace test
{

/// A cursor on a sound in memory, with all that it needs.
class Decoding
{
public:
    explicit Decoding(const std::filesystem::path& path);
    Decoding(const std::string& bytes, tny::DecoderType type);

    tny::DecoderCursorInterface* operator->() { return m_cursor.get(); }

    /// Interleaved samples, until there are `frames` or the sound ends.
    Signal Read(int frames, int framesPerCall = 333);

private:
    std::unique_ptr<tny::StreamInterface> m_stream;
    std::unique_ptr<tny::StreamCursorInterface> m_streamCursor;
    std::unique_ptr<tny::DecoderInterface> m_decoder;
    std::unique_ptr<tny::DecoderCursorInterface> m_cursor;
};

}  // namespace test
