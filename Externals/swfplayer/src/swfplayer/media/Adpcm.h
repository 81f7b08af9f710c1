#pragma once

#include <cstdint>
#include <vector>

namespace swfplayer
{

class Stream;

/// Decodes one or two channels, interleaved. The result is shorter than asked when the open tag or the file ends first.
std::vector<int16_t> decodeAdpcm(Stream& in, int samplesPerChannel, int channelCount);

}  // namespace swfplayer
