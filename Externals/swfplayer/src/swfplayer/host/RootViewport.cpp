// How a root's movie lies in the window, and its perspective.

#include "ombrel/core/Math.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{

namespace
{

using ombrel::core::kDegreesToRadians;

/// Gives one axis of a rectangle a new length, keeping its start, its end or else its middle in place.
void resizeAxis(int& start, int& length, float wanted, bool keepsStart, bool keepsEnd)
{
    // Both halves of a fit go through here, so a longer result is as valid as a shorter one.
    const int newLength = numberToInt(wanted + 0.5f);
    // The start takes up the difference, and keepsStart wins when both flags are set. For start 0
    // and length 100 cut to 80, keeping the end gives start 20 and keeping the middle gives 10.
    // Growing to 150 about the middle gives -25, outside the old area.
    if (!keepsStart)
        start += keepsEnd ? length - newLength : (length - newLength) / 2;
    length = newLength;
}

/// The area that a movie of this size takes up when it keeps its shape.
Viewport fitKeepingShape(Viewport area, Point movieSize, ScaleMode mode, int alignFlags)
{
    // Above 1 the area is taller in shape than the movie, below 1 it is wider. An area of 800 by
    // 600 and a square movie of 400 give 1.5 / 2 = 0.75.
    const float tallness = (area.height / movieSize.y) / (area.width / movieSize.x);
    // Other modes overflow the area, and they do so evenly on both sides whatever the alignment.
    const int flags = mode == ScaleMode::ShowAll ? alignFlags : 0;
    // ShowAll shrinks the axis with room to spare, the other modes stretch the opposite one. At
    // 0.75 in 800 by 600, ShowAll narrows the width to 600, while the others raise the height to
    // 800 with y at -100.
    if ((tallness >= 1.0f) == (mode == ScaleMode::ShowAll))
        resizeAxis(area.y, area.height, area.height / tallness, flags & AlignTop, flags & AlignBottom);
    else
        resizeAxis(area.x, area.width, area.width * tallness, flags & AlignLeft, flags & AlignRight);
    return area;
}

// Odd orientations count as turned. Without a render handler the screen counts as upright.
bool isScreenTurned()
{
    return getRenderHandler() && getRenderHandler()->getOrientation() % 2 == 1;
}

}  // namespace

void Root::setViewport(int x, int y, int width, int height, ScaleMode mode)
{
    // A repeated rectangle ends here, so scripts get a resize event for a real change alone.
    if (m_viewport == Viewport{x, y, width, height})
        return;
    // Must be stored before the layout is computed, because publishVisibleArea reads it.
    m_viewport = {x, y, width, height};
    setViewportSilent(x, y, width, height, mode);
    if (const Ptr<Player> player = getPlayer(); player && player->isAs3())
        getDisplayRoot()->raiseEvent("resize");
}

// Raises no event and leaves m_viewport as it was. The mode is stored first because the layout
// depends on it.
void Root::setViewportSilent(int x, int y, int width, int height, ScaleMode mode)
{
    m_scaleMode = mode;
    computeDisplayViewport({x, y, width, height});
}

void Root::setAlign(int flags)
{
    m_alignFlags = flags;
    computeDisplayViewport(m_displayViewport);
}

void Root::computeDisplayViewport(Viewport area)
{
    const Rect& frame = m_definition->getFrameRect();
    // On a turned screen the movie's width is compared with the area's height and the reverse.
    const Point size = isScreenTurned() ? Point{frame.height(), frame.width()} : Point{frame.width(), frame.height()};
    // Guards the divisions by the movie's size and by the area's below.
    const bool hasShape = size.x > 0.0f && size.y > 0.0f && area.width > 0 && area.height > 0;
    if (m_scaleMode == ScaleMode::NoScale)
        area = {area.x, area.y, static_cast<int>(frame.width()), static_cast<int>(frame.height())};
    else if (m_scaleMode != ScaleMode::ExactFit && hasShape)
        area = fitKeepingShape(area, size, m_scaleMode, m_alignFlags);
    if (area == m_displayViewport)
        return;

    m_displayViewport = area;
    // The larger of the two axis scales: a 400 by 400 movie stretched to 800 by 600 gets 2, not
    // 1.5.
    m_pixelScale =
        hasShape ? static_cast<float>(std::max(area.width / double{size.x}, area.height / double{size.y})) : 1.0f;
    // Movie units per stage pixel. An area without width or height would make these quotients
    // infinite or undefined.
    const float x = finiteOrZero(size.x / area.width);
    const float y = finiteOrZero(size.y / area.height);
    // Sends the area's top left corner to the movie's origin. With x 100, width 600 and a movie
    // 400 wide, stage 100 becomes 0 and stage 700 becomes 400.
    m_stageToMovie = {x, 0.0f, -x * area.x, 0.0f, y, -y * area.y};
    publishVisibleArea();
}

/// ActionScript 2 movies read the corners of the screen from the global "Viewport".
void Root::publishVisibleArea()
{
    Player* player = getPlayer();
    if (!player || player->isAs3())
        return;
    const Point min = stageToMovie({});
    const Point max = stageToMovie(
        {static_cast<float>(m_viewport.x + m_viewport.width), static_cast<float>(m_viewport.y + m_viewport.height)});
    auto* area = new ASObject(player);
    area->setMember("xMin", min.x);
    area->setMember("yMin", min.y);
    area->setMember("xMax", max.x);
    area->setMember("yMax", max.y);
    player->getGlobal()->setMember("Viewport", area);
}

/// What the whole viewport shows, in movie coordinates.
Rect Root::getVisibleFrame() const
{
    const auto mapAxis = [](float value, float movieLength, int start, int length, int shownStart, int shownLength) {
        // Viewport 0 to 800, shown area 100 to 700 and a movie 400 wide turn 0 into -66.7 and 400
        // into 466.7, so the side bars are included.
        return finiteOrZero((value * length - (static_cast<float>(shownStart) - start) * movieLength) / shownLength);
    };
    const Rect& frame = m_definition->getFrameRect();
    const Viewport& shown = m_displayViewport;
    const auto mapX = [&](float x) {
        return mapAxis(x, frame.width(), m_viewport.x, m_viewport.width, shown.x, shown.width);
    };
    const auto mapY = [&](float y) {
        return mapAxis(y, frame.height(), m_viewport.y, m_viewport.height, shown.y, shown.height);
    };
    return {mapX(frame.xMin), mapX(frame.xMax), mapY(frame.yMin), mapY(frame.yMax)};
}

Point Root::movieToStage(Point point) const
{
    Matrix inverse;
    inverse.setInverse(m_stageToMovie);
    return inverse.transform(point);
}

void Root::setFieldOfView(float degrees)
{
    m_fieldOfView = degrees;
    // At 90 degrees the tangent is 1 and a right edge of 400 gives a distance of 400. A narrower
    // angle gives a longer distance.
    m_perspectiveDistance = std::trunc(m_definition->getFrameRect().xMax) / std::tan(degrees / 2 * kDegreesToRadians);
}

Point Root::projectToStage(Point3 point) const
{
    // Points in the movie's plane stay where they are, even with a distance of zero, which would
    // otherwise give 0 / 0.
    if (point.z == 0.0f)
        return {point.x, point.y};
    const Point centre = {m_definition->getFrameRect().xMax / 2, m_definition->getFrameRect().yMax / 2};
    // At a distance of 400, a point at z 400 gets scale 0.5 and moves halfway to the centre.
    const float scale = m_perspectiveDistance / (point.z + m_perspectiveDistance);
    return {interpolate(centre.x, point.x, scale), interpolate(centre.y, point.y, scale)};
}

// Works in a space whose origin is the movie's centre, with the eye where Model3D::aimCamera puts
// its camera. The centring matrix is returned too, so that a caller can bring other things into
// that space.
PickRay Root::getPickRay(Point moviePoint) const
{
    Matrix4 centring;
    centring.translate(-m_definition->getWidth() / 2, -m_definition->getHeight() / 2, 0.0f);
    return {{0.0f, 0.0f, -m_perspectiveDistance}, centring.transform({moviePoint.x, moviePoint.y, 0.0f}), centring};
}

}  // namespace swfplayer
