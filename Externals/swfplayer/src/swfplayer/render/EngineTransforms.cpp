/*
 * Saves, builds and restores the driver's projection, view and world matrices as one value. A
 * caller can take the current set with `of`, apply one built for a flat frame or a perspective
 * stage, and later apply the saved set again. Both builders leave the world matrix at its default.
 */
#include "swfplayer/render/EngineTransforms.h"

#include "ombrel/video/IVideoDriver.h"

namespace swfplayer
{

using namespace ombrel::video;
using EngineMatrix = ombrel::core::CMatrix4<float>;

EngineTransforms EngineTransforms::of(const IVideoDriver& driver)
{
    return {driver.getTransform(ETS_PROJECTION), driver.getTransform(ETS_VIEW), driver.getTransform(ETS_WORLD)};
}

EngineTransforms EngineTransforms::forFrame(const Rect& frame)
{
    // Maps the frame to -1..1, so it must not be empty: with x from 0 to 200, 0 gives -1 and 200
    // gives 1.
    EngineMatrix view = EngineMatrix::fromScale({2.0f / frame.width(), 2.0f / frame.height(), -1.0f});
    view.setTranslation(
        {-(frame.xMin + frame.xMax) / frame.width(), -(frame.yMin + frame.yMax) / frame.height(), 0.0f});
    return {EngineMatrix::fromScale({1.0f, -1.0f, -1.0f}), view, {}};
}

EngineTransforms EngineTransforms::forPerspective(float focalLength, float nearDistance, float width, float height)
{
    constexpr float kFarDistance = 200000.0f;
    const float depthRange = nearDistance - kFarDistance;

    EngineMatrix projection = EngineMatrix::fromScale(
        {2.0f * focalLength / width, -2.0f * focalLength / height, (nearDistance + kFarDistance) / depthRange});
    projection(2, 3) = 2.0f * nearDistance * kFarDistance / depthRange;
    // Makes the divisor the distance from the eye. On the stage plane that is `focalLength`, so
    // the right edge comes to 2 * focalLength / width * width / 2 / focalLength = 1.
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;

    EngineMatrix view = EngineMatrix::fromScale({1.0f, 1.0f, -1.0f});
    view.setTranslation({-width / 2.0f, -height / 2.0f, -focalLength});
    return {projection, view, {}};
}

void EngineTransforms::applyTo(IVideoDriver& driver) const
{
    driver.setTransform(ETS_PROJECTION, projection);
    driver.setTransform(ETS_VIEW, view);
    driver.setTransform(ETS_WORLD, world);
}

}  // namespace swfplayer
