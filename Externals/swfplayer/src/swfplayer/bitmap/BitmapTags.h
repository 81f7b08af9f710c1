#pragma once

#include <cstdint>
#include <span>

namespace swfplayer
{

class MovieDefinitionSub;
class Stream;
enum class TagType : uint16_t;

/// The loader of the tags 6, 21 and 35. JPEG data is not decoded: the id gets a placeholder.
void loadDefineBitsJpeg(Stream& in, TagType tag, MovieDefinitionSub& movie);

void logJpegUnsupported();

/// The loader of the tags 20 and 36.
void loadDefineBitsLossless(Stream& in, TagType tag, MovieDefinitionSub& movie);

/// The loader of tag 200, which holds an image file that the engine can read.
void loadDefineBitsNative(Stream& in, TagType tag, MovieDefinitionSub& movie);

/// Inflates the zlib data at the stream's position, reading no further than the open tag. Errors are logged, and leave
/// the rest of the buffer as it was.
void inflateInto(Stream& in, std::span<uint8_t> buffer);

}  // namespace swfplayer
