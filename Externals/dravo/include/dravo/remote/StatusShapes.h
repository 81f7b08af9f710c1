#pragma once

#include <span>
#include <vector>

namespace dravo
{

/// Positions and sizes are in the screen's range of -1 to 1.
struct StatusShape
{
    enum class Kind
    {
        Circle = 0,
        Outline = 1,
        Point = 2,
        Rectangle = 3,
        Triangle = 4,
    };

    enum class Colour
    {
        White = 0,
        Grey = 1,
        Red = 2,
        Green = 3,
        Blue = 4,
    };

    Kind kind = Kind::Rectangle;
    bool filled = true;
    float x = 0.0f;  ///< a rectangle's corner; the centre of the others
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int quarterTurns = 0;
    Colour colour = Colour::White;
    float lifeMs = 0.0f;
    float alphaScale = 1.0f;
};

/// Whoever draws status shapes.
class StatusTarget
{
public:
    enum class Primitive
    {
        Points,
        LineStrip,
        LineLoop,
        TriangleFan,
    };

    struct Vertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
    };

    struct Rgba
    {
        float red = 0.0f;
        float green = 0.0f;
        float blue = 0.0f;
        float alpha = 0.0f;
    };

    virtual ~StatusTarget() = default;

    virtual void Begin(int screenWidth, int screenHeight) = 0;
    virtual void Draw(Primitive primitive, std::span<const Vertex> vertices, Rgba colour, float rotationDegrees) = 0;
    virtual void End() = 0;
};

/// Shapes that show for a while and fade out.
class StatusShapes
{
public:
    void Add(const StatusShape& shape) { m_shapes.push_back(shape); }

    /// Draws and ages the shapes. Without a target, or with an empty screen, they are discarded.
    void DrawMainScreen(StatusTarget* target, int width, int height);
    /// One square: red while there are shapes, otherwise green.
    void DrawSecondScreen(StatusTarget& target, int width, int height) const;

private:
    std::vector<StatusShape> m_shapes;
    double m_lastDrawMs = 0.0;
};

}  // namespace dravo
