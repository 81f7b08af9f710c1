#pragma once

#include "swfplayer/render/DrawItem.h"
#include "swfplayer/shape/Tessellator.h"

#include <memory>
#include <vector>

namespace swfplayer
{

/// The masks in force, as triangles on the stage.
///
/// A mask writes its z into the depth buffer, and what it masks is drawn at the same z where the depth is equal. A
/// pixel has one depth only, so an inner mask is cut to the outer one here, and the outer one is drawn again after it.
class MaskStack
{
public:
    int getDepth() const { return m_depth; }

    /// Rises with every mask of a frame, so that older ones need no clearing.
    float getZ() const { return m_z; }

    void reset();
    void push();
    void pop();

    /// Adds the triangles to the innermost mask, as far as they lie within the one around it.
    void capture(std::span<const MeshVertex> vertices, std::span<const uint16_t> indices, bool isStrip);

    /// Of the innermost mask; three points each.
    std::span<const Point> getTriangles() const { return m_levels[m_depth - 1]; }

private:
    void addTriangle(const Tessellator::Triangle& triangle);

    std::vector<std::vector<Point>> m_levels;  ///< those beyond the depth only keep their memory
    std::unique_ptr<Tessellator> m_clipper;
    int m_depth = 0;
    float m_z = 0.0f;
};

}  // namespace swfplayer
