#pragma once

#include "ombrel/video/gles/GL.h"
#include "ombrel/video/image/PixelFormat.h"

#include <array>

namespace ombrel::video
{

class CGLExtensions;

/// How this OpenGL holds one of the engine's pixel formats.
struct SGLPixelFormat
{
    E_PIXEL_FORMAT textureSubstitute = E_PIXEL_FORMAT::None;  ///< The format that a texture is created in.
    E_PIXEL_FORMAT renderSubstitute = E_PIXEL_FORMAT::None;   ///< The format that is drawn into.
    GLenum internalFormat = 0;
    GLenum sizedInternalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    GLenum renderBufferFormat = 0;
};

using GLPixelFormatTable = std::array<SGLPixelFormat, kPixelFormatCount>;

GLPixelFormatTable makeGLPixelFormatTable(const CGLExtensions& extensions);

}  // namespace ombrel::video
