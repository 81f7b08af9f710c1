/*
 * Keeps the latest motion sample with the one before, the range per axis and the angles in three
 * planes. MotionFilter computes the angles from each sample; MotionFilter2 shares StoreSample but
 * takes its angles from the caller.
 */
#include "App/Device/MotionFilter.h"
#include "App/Device/MotionFilter2.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>

namespace
{

using ombrel::core::kHalfPi;

/// The angle of (a, b) in its plane; on the axis, the side of the previous angle.
float PlaneAngle(float along, float across, float previous)
{
    // A previous angle of 0 counts as the negative side, which gives the zero sample its -pi/2.
    if (along == 0.0f)
        return previous > 0.0f ? kHalfPi : -kHalfPi;
    return std::atan2(across, along);
}

}  // namespace

MotionFilter::MotionFilter()
{
    Update(0.0f, 0.0f, 0.0f);
    // The zero sample is not a reading.
    previousX = previousY = previousZ = 0.0f;
}

void MotionFilter::StoreSample(float newX, float newY, float newZ)
{
    previousX = x;
    previousY = y;
    previousZ = z;
    x = newX;
    y = newY;
    z = newZ;
    // The range starts at 0: readings of 0.2 and 0.5 leave the minimum at 0.
    minX = std::min(minX, newX);
    minY = std::min(minY, newY);
    minZ = std::min(minZ, newZ);
    maxX = std::max(maxX, newX);
    maxY = std::max(maxY, newY);
    maxZ = std::max(maxZ, newZ);
}

void MotionFilter::Update(float newX, float newY, float newZ)
{
    StoreSample(newX, newY, newZ);
    previousAngleXY = angleXY;
    angleXY = PlaneAngle(newX, newY, previousAngleXY);
    previousAngleYZ = angleYZ;
    angleYZ = PlaneAngle(newY, newZ, previousAngleYZ);
    previousAngleZX = angleZX;
    angleZX = PlaneAngle(newZ, newX, previousAngleZX);
}

MotionFilter2::MotionFilter2()
{
    // The base constructor ran its own Update and left -pi/2 in the angles.
    angleXY = angleYZ = angleZX = 0.0f;
    previousAngleXY = previousAngleYZ = previousAngleZX = 0.0f;
}

void MotionFilter2::Update(float newX, float newY, float newZ)
{
    StoreSample(newX, newY, newZ);
}

// ZX comes before YZ here; swapped arguments would still compile.
void MotionFilter2::Update(float newX, float newY, float newZ, float newAngleXY, float newAngleZX, float newAngleYZ)
{
    StoreSample(newX, newY, newZ);
    previousAngleXY = angleXY;
    previousAngleYZ = angleYZ;
    previousAngleZX = angleZX;
    angleXY = newAngleXY;
    angleYZ = newAngleYZ;
    angleZX = newAngleZX;
}
