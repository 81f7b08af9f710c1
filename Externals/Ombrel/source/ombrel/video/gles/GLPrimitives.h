#pragma once

#include "ombrel/video/SRenderState.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"

#include <cstdint>

namespace ombrel::video
{

/// Issues the draw calls for a primitive stream, making up for the quads and polygon modes that OpenGL ES lacks.
/// The corners of a quad go around it. `indexBase` is the address of client indices, or 0 for the bound index buffer;
/// a draw without indices needs that binding empty.
void drawPrimitives(const CPrimitiveStream& primitives, E_POLYGON_MODE mode, uintptr_t indexBase);

}  // namespace ombrel::video
