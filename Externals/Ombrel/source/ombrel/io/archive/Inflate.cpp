#include "ombrel/io/archive/Inflate.h"

#include <zlib.h>

namespace ombrel::io
{

bool inflateRaw(std::span<const uint8_t> input, std::span<uint8_t> output)
{
    Bytef noOutput = 0;  // zlib rejects a null pointer even for zero bytes
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.empty() ? &noOutput : output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;

    const bool complete = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return complete;
}

}  // namespace ombrel::io
