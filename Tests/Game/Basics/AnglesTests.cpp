/*
 * Checks the sign, range and zero direction of the angle helpers, whose conventions differ from
 * one function to the next.
 */
#include "App/Core/Angles.h"

#include <gtest/gtest.h>

using namespace ombrel::core;

namespace
{

constexpr float kTolerance = 1e-5f;

TEST(Angles, TurnsAreMeasuredBothWaysRound)
{
    // A quarter turn one way is three quarters the other, and the length of 2 plays no part.
    const Turn turn = AngleBetween2D({2, 0}, {0, 1});
    EXPECT_NEAR(turn.counterClockwise, kHalfPi, kTolerance);
    EXPECT_NEAR(turn.clockwise, 3 * kHalfPi, kTolerance);
    // Here a counterclockwise turn is negative.
    EXPECT_NEAR(SignedAngle2D({1, 0}, {0, 1}), -kHalfPi, kTolerance);
    EXPECT_NEAR(SignedAngle2D({1, 0}, {0, -1}), kHalfPi, kTolerance);
    EXPECT_NEAR(HeadingOf({0, 0, 1}, HeadingMode::Signed), 0, kTolerance);
    // Straight along Z this mode gives a full turn, not 0.
    EXPECT_NEAR(HeadingOf({0, 0, 1}, HeadingMode::CounterClockwise), kTwoPi, kTolerance);
    EXPECT_NEAR(HeadingOf({-1, 5, 0}, HeadingMode::Signed), kHalfPi, kTolerance);
}

TEST(Angles, SphericalCoordinatesAndYawHaveYUp)
{
    // Pitch is measured from the Y axis, so straight up is 0.
    EXPECT_NEAR(VectorToSpherical({0, 2, 0}).pitch, 0, kTolerance);
    EXPECT_NEAR(VectorToSpherical({0, 0, 3}).yaw, kHalfPi, kTolerance);
    const vector3df v(1, -2, 3);
    EXPECT_NEAR(SphericalToVector(VectorToSpherical(v)).getDistance(v), 0, kTolerance);

    // The root of one half is the sine and cosine of 45 degrees, which makes the quaternion a turn
    // of 90 degrees about Y.
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(GetYawFromQuaternion({0, half, 0, half}).Y, kHalfPi, kTolerance);
}

}  // namespace
