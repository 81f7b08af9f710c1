#pragma once

#include "App/Device/MotionFilter.h"

/// The second motion sensor's readings. Its angles are given, not computed.
class MotionFilter2 : public MotionFilter
{
public:
    /// Every value 0.
    MotionFilter2();

    /// Keeps the angles as they are.
    void Update(float x, float y, float z) override;
    void Update(float x, float y, float z, float angleXY, float angleZX, float angleYZ);
};
