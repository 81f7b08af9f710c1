#pragma once

/// The latest accelerometer readings: the sample, the one before, the range seen per axis and three plane angles.
/// Nothing is smoothed.
class MotionFilter
{
public:
    /// Every value 0, then the angles of the zero sample: each -pi/2.
    MotionFilter();
    virtual ~MotionFilter() = default;

    virtual void Update(float x, float y, float z);

    float x = 0.0f, y = 0.0f, z = 0.0f;
    float previousX = 0.0f, previousY = 0.0f, previousZ = 0.0f;
    float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;
    float previousAngleXY = 0.0f, angleXY = 0.0f;  ///< rad
    float previousAngleYZ = 0.0f, angleYZ = 0.0f;  ///< rad
    float previousAngleZX = 0.0f, angleZX = 0.0f;  ///< rad

protected:
    /// The sample, the previous one and the range.
    void StoreSample(float newX, float newY, float newZ);
};
