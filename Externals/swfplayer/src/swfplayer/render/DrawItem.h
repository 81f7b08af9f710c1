#pragma once

#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/core/geom/Matrix4.h"
#include "swfplayer/render/BitmapInfo.h"
#include "swfplayer/render/BlendMode.h"

#include <array>
#include <span>

namespace swfplayer
{

class Character;

/// Top left, top right, bottom left, bottom right.
using Quad = std::array<Point, 4>;
inline constexpr std::array<uint16_t, 6> kQuadIndices = {0, 1, 2, 1, 2, 3};

constexpr Quad cornersOf(const Rect& rect)
{
    return {{{rect.xMin, rect.yMin}, {rect.xMax, rect.yMin}, {rect.xMin, rect.yMax}, {rect.xMax, rect.yMax}}};
}

/// What a display object submits, in its own coordinates. The arrays must last until the batches are flushed.
struct DrawItem
{
    enum class Kind : uint8_t
    {
        TriangleList = 0,
        TriangleStrip = 1,
        LineStrip = 2,
        Character = 3  ///< displayed again when its turn comes, while `isDrawingImmediately`
    };

    Kind kind = Kind::TriangleList;
    bool immediate = false;  ///< drawn at once, and never culled
    std::span<const Point> vertices = {};
    std::span<const uint16_t> indices = {};   ///< of a triangle list; without any, the vertices are the list
    std::span<const uint8_t> edgeAlpha = {};  ///< of a fringe: a vertex with 0 is transparent
    bool rotatedOnly = false;                 ///< the fringe is left out of upright drawings
    Rect bounds = {};
    Character* character = nullptr;
    Ptr<const RefCounted> owner = nullptr;  ///< keeps arrays alive that may be replaced within the frame

    static DrawItem forQuad(const Quad& corners, const Rect& bounds)
    {
        return {.vertices = corners, .indices = kQuadIndices, .bounds = bounds};
    }
};

/// Copied with every item. Display code writes the fields that its next item needs.
struct DrawState
{
    Matrix matrix;
    CxForm cxForm;
    Ptr<BitmapInfo> bitmap;  ///< null fills with `color`
    Matrix bitmapMatrix;     ///< from the item's coordinates to the bitmap's pixels
    RGBA color;
    float lineWidth = 1.0f;
    bool clampBitmap = false;
    BlendMode blendMode = BlendMode::None;

    void setBitmap(BitmapInfo* fill, const Matrix& toPixels, bool clamp)
    {
        bitmap = fill;
        bitmapMatrix = toPixels;
        clampBitmap = clamp;
    }
};

/// What the engine's vertex streams read.
struct MeshVertex
{
    Point uv;
    RGBA color;
    Point position;
    float z = 0.0f;  ///< the level of the mask that limits it
};

static_assert(sizeof(MeshVertex) == 24);

/// What indices of 16 bits can reach.
inline constexpr size_t kMaxMeshVertices = 65536;

}  // namespace swfplayer
