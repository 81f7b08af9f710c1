/*
 * Runs animators that move a float from 0 to 10 over a second and checks the value after each
 * update. An animator enters and leaves the shared registry through queued changes, which
 * UpdateAll applies before it advances anything. The fixture owns the animated float, and the
 * tests own the animators.
 */
#include "Render/Animation/ParameterAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

class ParameterAnimation : public testing::Test
{
protected:
    // The animators are locals of the test bodies, so they are gone before the registry is
    // destroyed here. The next test then begins with an empty one.
    ~ParameterAnimation() override { AnimatorRegistry::DestroyInstance(); }

    std::unique_ptr<IAnimator> Start(AnimationType type, InterpolationType curve = InterpolationType::Linear)
    {
        return std::unique_ptr<IAnimator>(CreateAndStartAnimator(value, 0.0f, 10.0f, 1000, curve, type));
    }

    std::vector<float> Run(std::initializer_list<int> steps)
    {
        std::vector<float> seen;
        for (int step : steps)
        {
            IAnimator::UpdateAll(IAnimator::GetRegistry(), step);
            seen.push_back(value);
        }
        return seen;
    }

    // Starts outside the range 0 to 10, so a value that was never written shows.
    float value = -1.0f;
};

TEST_F(ParameterAnimation, PlaysOnceLoopsOrSwingsBackAndForth)
{
    auto once = Start(AnimationType::Once);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(Run({250, 250, 250, 250}), (std::vector<float>{2.5f, 5, 7.5f, 10}));
    // The update that reaches the end leaves the animator in the list; it is gone after the two
    // further updates, and the value holds at 10.
    EXPECT_EQ(IAnimator::GetRegistry().animators.size(), 1u);
    EXPECT_EQ(Run({250, 250}), (std::vector<float>{10, 10}));
    EXPECT_TRUE(IAnimator::GetRegistry().animators.empty());
    once.reset();

    auto loop = Start(AnimationType::Loop);
    EXPECT_FLOAT_EQ(Run({1100}).back(), 1.0f);
    // Each animator writes to the same float, so the loop has to go before the swing starts.
    loop.reset();

    auto swing = Start(AnimationType::BackAndForth);
    // 1200 ms is 200 ms into the way back, so 10 - 2 = 8; another 300 ms brings it to the middle.
    EXPECT_FLOAT_EQ(Run({1200}).back(), 8.0f);
    EXPECT_FLOAT_EQ(Run({300}).back(), 5.0f);
}

TEST_F(ParameterAnimation, AppliesQueuedChangesInOrderBeforeUpdating)
{
    auto animator = Start(AnimationType::Loop);
    // Start has only queued the registration. Applied in order, the two changes cancel out and the
    // value stays at 0; in the other order the animator would remain and write 1.
    IAnimator::Unregister(IAnimator::GetRegistry(), animator.get());
    Run({100});
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(IAnimator::GetRegistry().animators.empty());

    IAnimator::Register(IAnimator::GetRegistry(), animator.get());
    Run({100});
    // The value is 1 and not 2: the 100 ms that passed while it was unregistered do not count.
    EXPECT_FLOAT_EQ(value, 1.0f);
    animator.reset();
    Run({100});
    EXPECT_TRUE(IAnimator::GetRegistry().animators.empty());
}

TEST_F(ParameterAnimation, ShapesTheProgressByItsCurve)
{
    // A quarter of the way is the middle of the first half, so the logarithmic curve is taken at
    // 0.5 and halved, about 0.31. The second half mirrors it: 0.75 gives 0.69.
    const float log = std::log(1.0f + 1.7182819f * 0.5f) * 0.5f;
    struct Case
    {
        InterpolationType curve;
        float t, weight;
    };
    for (const Case& c :
         {Case{InterpolationType::Linear, 0.3f, 0.3f}, Case{InterpolationType::Logarithmic, 1.0f, 1.0f},
          Case{InterpolationType::LogarithmicHalves, 0.25f, log},
          Case{InterpolationType::LogarithmicHalves, 0.75f, 1.0f - log},
          Case{InterpolationType::Exponential, 0.5f, (std::exp(0.5f) - 1.0f) * 0.581976f},
          Case{InterpolationType::Sine, 1.0f, 1.0f}, Case{InterpolationType::SineHalves, 0.5f, 0.5f},
          Case{InterpolationType::Cosine, 0.5f, 0.5f}, Case{InterpolationType::CosineHalves, 0.25f, 0.25f}})
        EXPECT_NEAR(ApplyInterpolation(c.curve, c.t), c.weight, 1e-5f) << static_cast<int>(c.curve) << " " << c.t;

    auto held = Start(AnimationType::Once, InterpolationType::None);
    EXPECT_EQ(Run({600, 600}), (std::vector<float>{0, 0}));
    // A curve number that is not known yields no animator, and the start value 3 is not written
    // either.
    EXPECT_EQ(CreateAndStartAnimator(value, 3.0f, 4.0f, 100, static_cast<InterpolationType>(10), AnimationType::Once),
              nullptr);
    EXPECT_EQ(value, 0.0f);
}

}  // namespace
