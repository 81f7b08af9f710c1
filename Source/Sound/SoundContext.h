#pragma once

#include "ombrel/core/vector3d.h"

#include <optional>

/// Where the current camera's scene node is, in the world.
struct ListenerPlacement
{
    /// The centre of the node's transformed bounding box when its bounding-box flag is set, else its absolute position.
    ombrel::core::vector3df position;
    ombrel::core::vector3df target;
    ombrel::core::vector3df up{0.0f, 1.0f, 0.0f};
};

/// What the sound asks of the rest of the game. The defaults describe a game without a camera, past its tutorial.
class SoundContext
{
public:
    virtual ~SoundContext() = default;

    virtual std::optional<ListenerPlacement> GetCamera() const { return std::nullopt; }
    /// True until the profile's first race tutorial is done.
    virtual bool IsProfileFlagClear() const { return false; }
};
