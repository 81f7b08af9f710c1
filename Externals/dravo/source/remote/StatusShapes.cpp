/*
 * Keeps a list of short-lived shapes and draws them on the main screen, fading each as its life
 * runs out; a second screen gets a single coloured square. A shape is turned into a primitive,
 * vertices, a colour and a rotation for the StatusTarget. Shapes age and expire in DrawMainScreen
 * alone, so DrawSecondScreen judges the list as that call left it.
 */
#include "dravo/remote/StatusShapes.h"

#include "dravo/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace dravo
{
namespace
{

using Kind = StatusShape::Kind;
using Colour = StatusShape::Colour;
using Primitive = StatusTarget::Primitive;
using Vertices = std::vector<StatusTarget::Vertex>;

constexpr float kFadeMs = 500.0f;

StatusTarget::Rgba ToRgba(Colour colour, float alpha)
{
    switch (colour)
    {
    case Colour::Grey: return {0.5f, 0.5f, 0.5f, alpha};
    case Colour::Red: return {1.0f, 0.0f, 0.0f, alpha};
    case Colour::Green: return {0.0f, 1.0f, 0.0f, alpha};
    case Colour::Blue: return {0.0f, 0.0f, 1.0f, alpha};
    default: return {1.0f, 1.0f, 1.0f, alpha};
    }
}

// Here x and y are the centre, and width and height are full diameters. A filled circle starts
// with the centre as hub of the fan; the 16 points then follow in steps of 22.5 degrees.
Vertices BuildCircle(const StatusShape& shape)
{
    constexpr int kPoints = 16;
    Vertices vertices;
    if (shape.filled)
        vertices.push_back({shape.x, shape.y});
    for (int i = 0; i < kPoints; ++i)
    {
        const float angle = i * 2 * std::numbers::pi_v<float> / kPoints;
        vertices.push_back({shape.x + std::cos(angle) * shape.width / 2, shape.y + std::sin(angle) * shape.height / 2});
    }
    return vertices;
}

// The anchor depends on the kind: outline and rectangle start from x and y as a corner, while
// circle and triangle are centred there.
std::pair<Primitive, Vertices> Build(const StatusShape& shape)
{
    const Primitive closed = shape.filled ? Primitive::TriangleFan : Primitive::LineLoop;
    const float x = shape.x;
    const float y = shape.y;
    const float w = shape.width;
    const float h = shape.height;
    switch (shape.kind)
    {
    case Kind::Circle: return {closed, BuildCircle(shape)};
    // The first corner is repeated because a line strip does not close itself.
    case Kind::Outline: return {Primitive::LineStrip, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}};
    case Kind::Rectangle: return {closed, {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}}};
    case Kind::Triangle: return {closed, {{x - w / 2, y - h / 2}, {x + w / 2, y - h / 2}, {x, y + h / 2}}};
    default: return {Primitive::Points, {{x, y}}};
    }
}

void Draw(StatusTarget& target, const StatusShape& shape)
{
    // Full strength until 500 ms are left, then falling with the square root: 125 ms left gives
    // sqrt(0.25) = 0.5. The life must not be negative here, which holds for listed shapes because
    // expired ones are erased after each drawing.
    const float alpha = shape.alphaScale * std::sqrt(std::min(shape.lifeMs / kFadeMs, 1.0f));
    const auto [primitive, vertices] = Build(shape);
    target.Draw(primitive, vertices, ToRgba(shape.colour, alpha), 90.0f * shape.quarterTurns);
}

}  // namespace

void StatusShapes::DrawMainScreen(StatusTarget* target, int width, int height)
{
    const double now = GetMicroseconds() * 0.001;
    // The clock moves on even when nothing can be drawn, so a gap without a target does not count
    // against shapes added later.
    const auto elapsed = static_cast<float>(now - std::exchange(m_lastDrawMs, now));
    if (!target || width == 0 || height == 0)
        return m_shapes.clear();

    target->Begin(width, height);
    for (StatusShape& shape : m_shapes)
    {
        // Drawing comes before ageing, so a shape is seen at least once even if the frame took
        // longer than its whole life, such as 150 ms for a shape of 100.
        Draw(*target, shape);
        shape.lifeMs -= elapsed;
    }
    target->End();
    std::erase_if(m_shapes, [](const StatusShape& shape) { return shape.lifeMs <= 0.0f; });
}

void StatusShapes::DrawSecondScreen(StatusTarget& target, int width, int height) const
{
    // Red while the main screen still has shapes to show, green once the list is empty.
    const Colour colour = m_shapes.empty() ? Colour::Green : Colour::Red;
    target.Begin(width, height);
    // A square of side 0.5 centred on the origin. A life of kFadeMs puts it just at the start of
    // the fade, where sqrt(1) leaves it undimmed.
    Draw(target, {.x = -0.25f, .y = -0.25f, .width = 0.5f, .height = 0.5f, .colour = colour, .lifeMs = kFadeMs});
    target.End();
}

}  // namespace dravo
