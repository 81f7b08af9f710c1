/*
 * Backs a clip's drawing calls with a vector canvas that a character displays. A script call
 * enters through the `native` template, which checks the object and the number of arguments, runs
 * the matching function on the canvas and then invalidates the character. Coordinates arrive in
 * pixels and reach the canvas in twips, so the functions that take positions read them through
 * pointArg.
 */
#include "swfplayer/as3/ASGraphics.h"

#include "swfplayer/as3/ASBitmapData.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Natives.h"

#include <cmath>

namespace swfplayer
{
namespace
{

constexpr int kMaxLineWidth = 255;
// 72 steps of five degrees make up the full 360, so this constant and the next must change
// together.
constexpr int kEllipseSegments = 72;
constexpr float kEllipseStep = 0.08726647f;  ///< five degrees

float numberArg(const FunctionCall& fn, int index)
{
    return static_cast<float>(fn.arg(index).toNumber());
}

/// Two arguments in pixels, as twips.
Point pointArg(const FunctionCall& fn, int index)
{
    return Point{numberArg(fn, index), numberArg(fn, index + 1)} * kTwipsPerPixel;
}

/// 0xRRGGBB and an alpha from 0 to 1; opaque black unless given.
RGBA colorArg(const FunctionCall& fn, int index)
{
    const int rgb = fn.intArg(index, 0);
    // The clamp keeps an alpha outside 0 to 1 from wrapping in the cast to a byte: 2 becomes 510
    // and then 255, and -1 becomes 0.
    const int alpha = index + 1 < fn.nargs ? std::clamp(numberToInt(numberArg(fn, index + 1) * 255.0f), 0, 255) : 255;
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
            static_cast<uint8_t>(alpha)};
}

void traceEllipse(CanvasDefinition& canvas, Point centre, Point radii)
{
    const Point start = centre + Point{radii.x, 0.0f};
    canvas.moveTo(start);
    for (int step = 0; step < kEllipseSegments; ++step)
    {
        // Step 0 falls on the starting point and step 71 on 355 degrees. The line after the loop
        // goes back to the stored start, so the outline closes exactly, with no rounding left from
        // a computed 360 degrees.
        const float angle = float(step) * kEllipseStep;
        canvas.lineTo(centre + Point{radii.x * std::cos(angle), radii.y * std::sin(angle)});
    }
    canvas.lineTo(start);
}

void beginFill(CanvasDefinition& canvas, const FunctionCall& fn)
{
    canvas.beginFill(colorArg(fn, 0));
}

void beginBitmapFill(CanvasDefinition& canvas, const FunctionCall& fn)
{
    const auto* matrix = fn.arg(1).to<ASMatrix>();
    // Without a BitmapData as the first argument no fill is begun. A third argument that is left
    // out counts as true.
    if (const auto* data = fn.arg(0).to<ASBitmapData>())
        canvas.beginBitmapFill(data->getBitmap(), matrix ? matrix->matrix : Matrix::identity,
                               fn.nargs < 3 || fn.arg(2).toBool());
}

void endFill(CanvasDefinition& canvas, const FunctionCall&)
{
    canvas.endFill();
}

void clear(CanvasDefinition& canvas, const FunctionCall&)
{
    canvas.clear();
}

void moveTo(CanvasDefinition& canvas, const FunctionCall& fn)
{
    canvas.moveTo(pointArg(fn, 0));
}

void lineTo(CanvasDefinition& canvas, const FunctionCall& fn)
{
    canvas.lineTo(pointArg(fn, 0));
}

void curveTo(CanvasDefinition& canvas, const FunctionCall& fn)
{
    canvas.curveTo(pointArg(fn, 0), pointArg(fn, 2));
}

void lineStyle(CanvasDefinition& canvas, const FunctionCall& fn)
{
    // A call without arguments ends the line. Otherwise the width is held to the range, so 300
    // becomes 255 and -5 becomes 0, and colorArg reads the colour and alpha from arguments 1 and
    // 2.
    if (fn.nargs == 0)
        canvas.endLine();
    else
        canvas.lineStyle(float(std::clamp(fn.arg(0).toInt(), 0, kMaxLineWidth)), colorArg(fn, 1));
}

void drawRect(CanvasDefinition& canvas, const FunctionCall& fn)
{
    const Point corner = pointArg(fn, 0);
    const Point size = pointArg(fn, 2);
    canvas.moveTo(corner);
    // For a corner at (0, 0) and a size of 20 by 10 the lines go to (0, 10), (20, 10), (20, 0) and
    // back to (0, 0), which closes the outline.
    for (const Point offset : {Point{0.0f, size.y}, size, Point{size.x, 0.0f}, Point{}})
        canvas.lineTo(corner + offset);
}

void drawCircle(CanvasDefinition& canvas, const FunctionCall& fn)
{
    const float radius = numberArg(fn, 2) * kTwipsPerPixel;
    traceEllipse(canvas, pointArg(fn, 0), {radius, radius});
}

void drawEllipse(CanvasDefinition& canvas, const FunctionCall& fn)
{
    // The arguments describe the box around the ellipse, not its centre: x 10, y 10, width 40 and
    // height 20 give radii of 20 and 10 and a centre at (30, 20).
    const Point radii = pointArg(fn, 2) / 2.0f;
    traceEllipse(canvas, pointArg(fn, 0) + radii, radii);
}

/// A call with too few arguments does nothing.
template <void (*Draw)(CanvasDefinition&, const FunctionCall&), int RequiredArguments = 0>
void native(const FunctionCall& fn)
{
    const auto* graphics = fn.thisAs<ASGraphics>();
    if (!graphics || fn.nargs < RequiredArguments)
        return;
    Draw(graphics->getCanvas(), fn);
    // The canvas outlives a collected character, so the drawing is still recorded but there is
    // nothing to invalidate.
    if (Character* character = graphics->getCharacter())
        character->invalidate();
}

constexpr NativeMethod kMethods[] = {
    {"beginFill", native<beginFill>},
    {"beginBitmapFill", native<beginBitmapFill>},
    {"endFill", native<endFill>},
    {"clear", native<clear>},
    {"moveTo", native<moveTo, 2>},
    {"lineTo", native<lineTo, 2>},
    {"curveTo", native<curveTo, 4>},
    {"lineStyle", native<lineStyle>},
    {"drawRect", native<drawRect, 4>},
    {"drawCircle", native<drawCircle, 3>},
    {"drawEllipse", native<drawEllipse, 4>},
};

}  // namespace

// The character is built from the canvas, so m_canvas has to stay declared before m_character:
// members are initialised in the order of their declaration.
ASGraphics::ASGraphics(Player* player, Character* owner)
    : Typed(player), m_canvas(new CanvasDefinition(player)),
      m_character(new GenericCharacter(player, *m_canvas, owner, Character::kNoId))
{
    addNativeMethods(*this, kMethods);
}

// A graphics object that the collector reaches keeps its character alive; clearRefs lets go of a
// character that was not reached.
void ASGraphics::markReferences()
{
    Typed::markReferences();
    markAlive(m_character.get());
}

void ASGraphics::clearRefs(int collectionId)
{
    Typed::clearRefs(collectionId);
    clearIfUnreached(m_character, collectionId);
}

}  // namespace swfplayer
