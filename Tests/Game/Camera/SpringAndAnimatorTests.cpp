/*
 * Checks three building blocks of camera motion on their own, without a scene. The damped spring
 * is compared with the exact solution of its equation, the value animator is stepped through lists
 * of segments, and the preview controller is run through its shots. In each case the interest lies
 * at the edges: bounds, overshoot, empty lists and the change from one segment or shot to the
 * next.
 */
#include "Render/Animation/ValueAnimator.h"
#include "Render/Camera/DampedSpring.h"
#include "Render/Camera/PreviewCameraController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using ombrel::core::vector3df;

/// x(t) of an under-damped oscillator m x'' + c x' + k x = 0 started at rest from x0.
double AnalyticPosition(double k, double m, double c, double x0, double t)
{
    // Valid only while k / m exceeds decay squared, otherwise the root has no real value. With k =
    // 25, m = 0.2 and c = 1 the decay is 2.5 and omega is sqrt(125 - 6.25), about 10.9.
    const double decay = c / (2.0 * m);
    const double omega = std::sqrt(k / m - decay * decay);
    return x0 * std::exp(-decay * t) * (std::cos(omega * t) + decay / omega * std::sin(omega * t));
}

DampedSpring ShakeSpring(float stiffness)
{
    DampedSpring spring;
    spring.stiffness = stiffness;
    spring.mass = 0.2f;
    spring.damping = 1.0f;
    // The bounds are far wider than a swing that starts from 1, so they do not disturb the
    // comparison with the exact curve.
    spring.minPosition = -9.0f;
    spring.maxPosition = 9.0f;
    spring.minVelocity = -125.0f;
    spring.maxVelocity = 125.0f;
    return spring;
}

TEST(DampedSpring, FollowsTheAnalyticDampedOscillator)
{
    for (float stiffness : {25.0f, 26.0f, 35.0f})
        for (float step : {0.016f, 0.033f})
        {
            DampedSpring spring = ShakeSpring(stiffness);
            spring.position = 1.0f;
            double t = 0.0;
            for (int i = 0; t < 2.0; ++i, t += step)
            {
                const double expected = AnalyticPosition(stiffness, 0.2, 1.0, 1.0, t);
                // The position is compared before each step, so the first check is the starting
                // point itself. The same tolerance holds for 16 and 33 ms; a plain Euler step of
                // 33 ms would miss it by far.
                ASSERT_NEAR(spring.position, expected, 2e-3) << stiffness << " at " << t << " s, step " << step;
                spring.Step(step);
            }
        }
}

TEST(DampedSpring, AppliesItsBoundsWhenReadNotWhenStepped)
{
    DampedSpring spring = ShakeSpring(25.0f);
    spring.maxPosition = 0.5f;
    spring.position = 1.0f;
    spring.Step(0.016f);
    // The stored position keeps the unbounded motion and only the getter cuts it to 0.5.
    // SetVelocity is different: it bounds the value as it stores it.
    EXPECT_GT(spring.position, 0.5f);
    EXPECT_LT(spring.position, 1.0f);
    EXPECT_EQ(spring.GetPosition(), 0.5f);

    spring.SetVelocity(500.0f);
    EXPECT_EQ(spring.velocity, 125.0f);

    // A spring whose bounds were never set reads as 0 and accepts no velocity, so the bounds have
    // to be filled in before use.
    DampedSpring unbounded;
    unbounded.position = 3.0f;
    unbounded.velocity = -2.0f;
    unbounded.SetVelocity(4.0f);
    EXPECT_EQ(unbounded.GetPosition(), 0.0f);
    EXPECT_EQ(unbounded.GetVelocity(), 0.0f);
    EXPECT_EQ(unbounded.velocity, 0.0f);
}

TEST(ValueAnimator, PlaysSegmentsInTurnAndDropsTheOvershoot)
{
    ValueAnimator<float> animator;
    animator.Add(0.0f, 10.0f, 1000);
    animator.Add(5.0f, 7.0f, 0);
    EXPECT_EQ(animator.totalDurationMs, 1000);
    animator.Start();

    float value = -1.0f;
    // The third update reaches 1200 ms and stops at 10; the extra 200 ms are not passed on. The
    // segment of zero length still gets an update of its own and gives its end value, 7.
    const float expected[] = {4.0f, 8.0f, 10.0f, 7.0f};
    for (float step : expected)
    {
        animator.Update(value, 400, false);
        EXPECT_FLOAT_EQ(value, step);
    }
    EXPECT_FALSE(animator.IsActive());

    value = -1.0f;
    // Once the list is finished, the value is written only when the last argument asks for it.
    animator.Update(value, 400, false);
    EXPECT_EQ(value, -1.0f);
    animator.Update(value, 400, true);
    EXPECT_EQ(value, 7.0f);
}

TEST(ValueAnimator, HandlesEmptyListsAndBackwardSteps)
{
    ValueAnimator<vector3df> empty;
    empty.Start();
    vector3df value(1, 2, 3);
    empty.Update(value, 10, true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(value, vector3df(1, 2, 3));

    ValueAnimator<vector3df> animator;
    animator.Add({0, 0, 0}, {2, 4, 8}, 100);
    animator.Start();
    // The time goes down to -50 ms while the value is held at the segment's start. The next 100 ms
    // therefore lead to 50, which is half of (2, 4, 8).
    animator.Update(value, -50, false);
    EXPECT_EQ(value, vector3df(0, 0, 0));
    animator.Update(value, 100, false);
    EXPECT_EQ(value, vector3df(1, 2, 4));
}

TEST(PreviewCameraController, EndsEachShotOnItsLastPlacement)
{
    PreviewCameraController controller;
    EXPECT_EQ(controller.GetRemainingTime(), PreviewCameraController::kNotPlayingTime);
    vector3df position, look, angles;
    float fov = 0.0f;
    EXPECT_EQ(controller.Update(33, position, look, angles, fov), nullptr);

    // The address is made up and must not be dereferenced. The controller only hands the pointer
    // back, so comparing it is enough.
    RaceCarBase* const subject = reinterpret_cast<RaceCarBase*>(0x1000);
    controller.SetSequenceTarget(0, subject);
    controller.Start();
    EXPECT_TRUE(controller.HasSequenceChanged());
    controller.ClearSequenceChanged();
    EXPECT_EQ(controller.GetRemainingTime(), 5000);

    EXPECT_EQ(controller.Update(2000, position, look, angles, fov), subject);
    EXPECT_EQ(controller.GetRemainingTime(), 3000);
    // The update that ends a shot still returns that shot's subject and last placement, although
    // the current sequence has already moved on to 1.
    EXPECT_EQ(controller.Update(3000, position, look, angles, fov), subject);
    EXPECT_EQ(position, vector3df(4.3f, 1, 0.4f));
    EXPECT_EQ(look, vector3df(0, 0.2f, 0));
    EXPECT_EQ(angles, vector3df(0, 90, 0));
    EXPECT_EQ(fov, 30.0f);
    EXPECT_TRUE(controller.HasSequenceChanged());
    EXPECT_EQ(controller.GetCurrentSequence(), 1);

    // The next shot starts with its own first values, and has no subject.
    EXPECT_EQ(controller.Update(0, position, look, angles, fov), nullptr);
    EXPECT_EQ(position, vector3df(-1, 3, 4));
    EXPECT_EQ(fov, 40.0f);

    controller.Update(5000, position, look, angles, fov);
    controller.Update(6000, position, look, angles, fov);
    EXPECT_EQ(position, vector3df(2, 4, 0));
    EXPECT_FALSE(controller.IsPlaying());
    EXPECT_EQ(controller.Update(33, position, look, angles, fov), nullptr);
}

}  // namespace
