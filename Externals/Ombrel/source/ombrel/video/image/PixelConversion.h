#pragma once

#include "ombrel/video/image/PixelFormat.h"

namespace ombrel::video::pixel_format
{

/// Converts a rectangle of pixels, possibly in place; decompresses ETC1 and PVRTC and never compresses.
/// A pitch of 0 means tightly packed rows. The flip comes before the rotation, and the destination pitch is that of
/// the rotated rectangle. Logs the reason and returns false when the pair of formats is not supported.
bool convert(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch, E_PIXEL_FORMAT destinationFormat,
             void* destination, uint32_t destinationPitch, uint32_t width, uint32_t height,
             E_FRAMEBUFFER_FLIP flip = E_FRAMEBUFFER_FLIP::None,
             E_FRAMEBUFFER_ROTATION rotation = E_FRAMEBUFFER_ROTATION::None);

/// Copies pixels of one format. Compressed pixels can be neither flipped nor rotated; in place, only the flip applies.
bool copyWithFlipAndRotation(E_PIXEL_FORMAT format, const void* source, uint32_t sourcePitch, void* destination,
                             uint32_t destinationPitch, uint32_t width, uint32_t height, E_FRAMEBUFFER_FLIP flip,
                             E_FRAMEBUFFER_ROTATION rotation);

}  // namespace ombrel::video::pixel_format
