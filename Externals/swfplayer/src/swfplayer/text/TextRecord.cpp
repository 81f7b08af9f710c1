/*
 * Reads rendering settings in stream order: two bits, of which either turns advanced rendering on,
 * three bits, then two floats.
 */
#include "swfplayer/text/TextRecord.h"

#include "swfplayer/core/io/Stream.h"

namespace swfplayer
{

void TextSettings::read(Stream& in)
{
    useAdvancedRendering = in.readUInt(2) != 0;
    gridFit = static_cast<int>(in.readUInt(3));
    thickness = in.readFloat();
    sharpness = in.readFloat();
}

}  // namespace swfplayer
