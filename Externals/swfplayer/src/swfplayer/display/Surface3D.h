#pragma once

#include "swfplayer/core/geom/Matrix4.h"
#include "swfplayer/core/memory/RefCounted.h"

#include <optional>

namespace swfplayer
{

class Root;

/// A quad in a 3D scene that shows a movie. A character whose transform block has one is drawn by its host, and takes
/// the pointer from where it meets the quad. The host derives from this class to tie it to its scene.
class Surface3D : public RefCounted
{
public:
    /// In the space of the quad's scene node.
    struct Quad
    {
        std::array<Point3, 6> triangles;
        // Indices of the corner that shows the movie's origin, and of those along its x and y axes.
        int origin = 0;
        int uCorner = 1;
        int vCorner = 2;
    };

    struct Segment
    {
        Point3 start;
        Point3 end;
    };

    static constexpr Point kMissed = {-100000.0f, -100000.0f};

    explicit Surface3D(const Quad& quad) : m_quad(quad) {}

    /// The root's last pointer report in movie coordinates, or `kMissed`.
    Point projectMouse(const Root& root);

protected:
    virtual Matrix4 getWorldMatrix() const = 0;
    /// From the camera through a window position, in world space.
    virtual Segment getRay(Point windowPosition) const = 0;

private:
    struct Projection
    {
        Point windowPosition;
        Matrix4 worldMatrix;
        Point result;
    };

    Point project(const Root& root, const Matrix4& worldMatrix) const;

    Quad m_quad;
    std::optional<Projection> m_last;
};

}  // namespace swfplayer
