/*
 * Shared helpers for the animation tests: a vector comparison that prints the actual value on
 * failure, access to a scene's first animator, and a reader for fixture files of numbers.
 */
#pragma once

#include "Ombrel/SceneFiles/SceneFileTest.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimator.h"

#include <fstream>

namespace test
{

inline testing::AssertionResult Near(const ombrel::core::vector3df& actual, const ombrel::core::vector3df& expected,
                                     float tolerance = 1e-3f)
{
    if (ombrel::core::nearlyEqual(actual, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.X << ' ' << actual.Y << ' ' << actual.Z;
}

class AnimationTest : public SceneFileTest
{
protected:
    // Needs a root with at least one animator; a first animator of another type throws
    // std::bad_cast.
    static ombrel::collada::CSceneNodeAnimator& AnimatorOf(const RootPtr& root)
    {
        return dynamic_cast<ombrel::collada::CSceneNodeAnimator&>(*root->getAnimators().front());
    }

    // Reads numbers separated by white space up to the first text that is not one. A missing file
    // gives an empty list.
    static std::vector<float> ReadNumbers(const char* name)
    {
        std::ifstream file(Fixture(name));
        return {std::istream_iterator<float>(file), {}};
    }
};

}  // namespace test
