#pragma once

#include "ombrel/video/image/PixelFormat.h"

namespace ombrel::video::pixel_format
{

/// Decodes ETC1 blocks into R8G8B8 pixels. The source pitch is that of a row of blocks.
void decompressEtc1(const uint8_t* source, uint32_t sourcePitch, uint8_t* destination, uint32_t destinationPitch,
                    uint32_t width, uint32_t height, E_FRAMEBUFFER_FLIP flip);

/// Decodes a whole PVRTC image, whose sides are powers of two, into tightly packed R8G8B8A8 pixels.
void decompressPvrtc(const uint8_t* source, bool twoBitsPerPixel, uint32_t width, uint32_t height,
                     uint8_t* destination);

}  // namespace ombrel::video::pixel_format
