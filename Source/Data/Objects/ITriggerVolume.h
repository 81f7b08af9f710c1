#pragma once

#include "ombrel/core/vector3d.h"

/// Implemented by the runtime component of a CComponentBuiltinCollisionBox.
class ITriggerVolume
{
public:
    /// `point` is in world space.
    virtual bool Contains(const ombrel::core::vector3df& point) const = 0;

protected:
    ~ITriggerVolume() = default;
};
