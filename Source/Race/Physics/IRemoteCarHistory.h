#pragma once

#include "Race/RaceMath.h"

/// Where one car of a local multiplayer game is, by the samples that its device has sent.
class IRemoteCarHistory
{
public:
    virtual vector3df GetInterpolatedPosition() const = 0;
    virtual vector3df GetVelocity() const = 0;

protected:
    ~IRemoteCarHistory() = default;
};
