#pragma once

#include "ombrel/core/CMatrix4.h"
#include "swfplayer/core/geom/Rect.h"

namespace ombrel::video
{
class IVideoDriver;
}

namespace swfplayer
{

/// The three matrices of the video driver.
struct EngineTransforms
{
    ombrel::core::CMatrix4<float> projection;
    ombrel::core::CMatrix4<float> view;
    ombrel::core::CMatrix4<float> world;

    static EngineTransforms of(const ombrel::video::IVideoDriver& driver);

    /// Fills the viewport with the frame, y pointing down.
    static EngineTransforms forFrame(const Rect& frame);

    /// The same for a stage that is seen from `focalLength` in front of its centre.
    static EngineTransforms forPerspective(float focalLength, float nearDistance, float width, float height);

    void applyTo(ombrel::video::IVideoDriver& driver) const;
};

}  // namespace swfplayer
