#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/triangle3d.h"

#include <span>

namespace ombrel::scene
{

/// A source of triangles for collision queries.
class ITriangleSelector : public IReferenceCounted
{
public:
    virtual size_t getTriangleCount() const = 0;
    /// Fills `out` with triangles that may meet the box, transformed when a matrix is given. Returns their number.
    virtual size_t getTriangles(std::span<core::triangle3df> out, const core::aabbox3df& box,
                                const core::matrix4f* transform = nullptr) const = 0;
};

}  // namespace ombrel::scene
