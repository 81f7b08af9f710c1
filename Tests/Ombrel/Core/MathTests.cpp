/*
 * Checks the engine's matrices, quaternions, boxes, shapes and colours. The larger tests go
 * through a fixture of reference transformations, loaded afresh by each of them, and compare
 * matrices element by element within a tolerance. Quaternions are mostly compared through their
 * matrices, because two quaternions of opposite sign stand for the same rotation. Special cases
 * such as singular matrices, gimbal lock and empty boxes use values written in the tests.
 */
#include "Support/TestFiles.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/core/line3d.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/rect.h"
#include "ombrel/core/triangle3d.h"
#include "ombrel/video/SColor.h"

#include <gtest/gtest.h>

namespace ombrel::core
{
namespace
{

// Filled straight from the bytes of the fixture, so the order and the types of the members are the
// file's layout and cannot change without it.
struct SReference
{
    matrix4f a, b, product, inverseOfA;
    matrix4f rotation, turned, between;  ///< `between` lies at `fraction` of the way from `rotation` to `turned`
    vector3df eulerOfRotation;
    float fraction = 0.0f;
};

std::vector<SReference> loadReferences()
{
    const std::string bytes = test::ReadFile(test::Fixture("transformations.bin"));
    std::vector<SReference> references(bytes.size() / sizeof(SReference));
    // An empty fixture has to fail here, because the loops over the references would otherwise
    // pass without checking anything.
    EXPECT_TRUE(ByteReader(bytes.data(), bytes.size()).readArray(std::span(references)) && !references.empty());
    return references;
}

// A failed ASSERT leaves only this helper, so a wrong matrix reports one element and the calling
// test goes on.
void expectNear(const matrix4f& actual, const matrix4f& expected, float tolerance = 2e-4f)
{
    for (size_t i = 0; i < 16; ++i)
        ASSERT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

TEST(Matrix, MultipliesAndInvertsAsNumPyDoes)
{
    // A copy, because the inverse is written over `a` below.
    for (SReference reference : loadReferences())
    {
        expectNear(reference.a * reference.b, reference.product);
        // Source and output are the same matrix, so the inverse must not read elements that it has
        // already replaced.
        ASSERT_TRUE(reference.a.getInverse(reference.a));
        expectNear(reference.a, reference.inverseOfA);
    }
}

TEST(Matrix, LeavesTheOutputAloneWhenNearlySingular)
{
    matrix4f out = matrix4f::fromTranslation({1, 2, 3});
    // The determinant is 1e-9 for this scale and 2.7e-8 for the one accepted below, so the limit
    // lies between them.
    EXPECT_FALSE(matrix4f::fromScale(vector3df(1e-3f)).getInverse(out));
    EXPECT_EQ(out, matrix4f::fromTranslation({1, 2, 3}));
    EXPECT_TRUE(matrix4f::fromScale(vector3df(3e-3f)).getInverse(out));
}

TEST(Matrix, TransformsABoxIntoTheBoxOfItsCorners)
{
    for (const SReference& reference : loadReferences())
    {
        aabbox3df box({-1, 2, -3}, {4, 5, 0});
        aabbox3df expected;
        // The corners have to be taken before transformBox overwrites the box.
        for (const vector3df& corner : box.getCorners())
            expected.addInternalPoint(reference.a.transformPoint(corner));
        reference.a.transformBox(box);
        EXPECT_TRUE(nearlyEqual(box.Min, expected.Min, 1e-4f) && nearlyEqual(box.Max, expected.Max, 1e-4f));
    }
}

TEST(Box, TheEmptyBoxAddsNothingAndStaysEmpty)
{
    const aabbox3df unit({0, 0, 0}, {1, 1, 1});
    aabbox3df box;
    // Even a mirrored axis must leave the empty box empty. Adding `unit` to it then gives exactly
    // `unit`, and adding another empty box changes nothing.
    matrix4f::fromScale({2, -2, 2}).transformBox(box);
    EXPECT_TRUE(box.isEmpty());
    box.addInternalBox(unit);
    box.addInternalBox({});
    EXPECT_EQ(box, unit);
}

TEST(Quaternion, ConvertsBetweenAnglesMatricesAndRotatedVectors)
{
    const vector3df point(1, -2, 3);
    for (const SReference& reference : loadReferences())
    {
        const quaternion rotation = quaternion::fromEuler(reference.eulerOfRotation);
        const quaternion turned = quaternion().setFromMatrix(reference.turned);
        expectNear(rotation.getMatrix(), reference.rotation);
        expectNear(turned.getMatrix(), reference.turned);
        expectNear((rotation * turned).getMatrix(), reference.rotation * reference.turned);
        // Several sets of angles can describe one rotation, so this holds only for reference
        // angles in the range that toEuler returns.
        EXPECT_TRUE(nearlyEqual(rotation.toEuler(), reference.eulerOfRotation, 1e-4f));
        EXPECT_TRUE(nearlyEqual(rotation * point, reference.rotation.transformPoint(point), 1e-4f));
        EXPECT_TRUE(nearlyEqual(quaternion::fromTo(point, rotation * point) * point, rotation * point, 1e-2f));
    }
}

TEST(Quaternion, HandlesGimbalLockAndOppositeDirections)
{
    for (const float pitch : {kHalfPi, -kHalfPi})
    {
        const quaternion locked = quaternion::fromEuler({0.3f, pitch, 1.1f});
        // At a pitch of 90 degrees the other two angles turn about the same axis and cannot be
        // told apart, so the matrices are compared and not the angles.
        expectNear(quaternion::fromEuler(locked.toEuler()).getMatrix(), locked.getMatrix(), 1e-3f);
    }
    // Opposite directions have no unique axis between them; any half turn that carries x to -x
    // will do.
    EXPECT_TRUE(nearlyEqual(quaternion::fromTo({1, 0, 0}, {-1, 0, 0}) * vector3df(1, 0, 0), {-1, 0, 0}));
}

TEST(Quaternion, SlerpTurnsEvenlyAlongTheShorterArc)
{
    for (const SReference& reference : loadReferences())
    {
        const quaternion from = quaternion().setFromMatrix(reference.rotation);
        const quaternion to = quaternion().setFromMatrix(reference.turned);
        // Both signs of the end are the same rotation, so slerp must give the same result for them
        // by taking the shorter arc.
        for (const quaternion& end : {to, -to})
            expectNear(quaternion().slerp(from, end, reference.fraction).getMatrix(), reference.between, 1.5e-3f);
    }
    // Start and end are one rotation with opposite signs, so nothing is left to turn. The result
    // carries the sign of the end.
    EXPECT_EQ(quaternion().slerp({0, 1, 0, 0}, {0, -1, 0, 0}, 0.25f), quaternion(0, -1, 0, 0));
}

TEST(Shapes, AnswerDistanceAndContainmentQueries)
{
    const triangle3df triangle({0, 0, 2}, {4, 0, 2}, {0, 4, 2});
    EXPECT_EQ(triangle.getPlane(), plane3df({0, 0, 1}, -2));
    // The second argument is a direction: from z = 0 one step of {1, 0, 2} reaches the plane z = 2
    // at {2, 1, 2}. A direction parallel to the plane gives no point.
    EXPECT_EQ(triangle.getPlane().intersectLine({1, 1, 0}, {1, 0, 2}), vector3df(2, 1, 2));
    EXPECT_FALSE(triangle.getPlane().intersectLine({1, 1, 0}, {1, 0, 0}));
    // Height above the plane is ignored. The point {3, 3} lies outside because 3 + 3 exceeds 4,
    // the limit of the slanted edge.
    EXPECT_TRUE(triangle.contains({1, 1, 9}));
    EXPECT_FALSE(triangle.contains({3, 3, 2}));
    EXPECT_EQ(line3df({0, 0, 0}, {2, 0, 0}).getClosestPoint({5, 1, 0}), vector3df(2, 0, 0));

    recti clipped(0, 0, 10, 10);
    clipped.clipTo({5, -5, 20, 8});
    EXPECT_EQ(clipped, recti(5, 0, 10, 8));
    // Taking the larger minimum and smaller maximum alone would give sides of -20 and -22, whose
    // product is a positive 440. The area of a miss must be 0.
    clipped.clipTo({30, 30, 40, 40});
    EXPECT_EQ(clipped.getArea(), 0);
}

TEST(Color, PacksRedLowestAndSurvivesFloats)
{
    using video::SColor;
    EXPECT_EQ(SColor(1, 2, 3, 4).toPacked(), 0x04030201u);
    EXPECT_EQ(SColor::fromARGB(0x04010203), SColor(1, 2, 3, 4));
    // The factor is the share of the colour itself: 200 * 0.75 + 100 * 0.25 is 175. Alpha comes to
    // 63.75 and is cut to 63.
    EXPECT_EQ(SColor(200, 0, 0, 0).getInterpolated({100, 0, 0, 255}, 0.75f), SColor(175, 0, 0, 63));
    // Going through floats must return each level exactly; cutting off a value just below a level
    // would lose one.
    for (int level = 0; level < 256; ++level)
        EXPECT_EQ(video::SColorf(SColor(level, 0, 0)).toSColor().R, level);
}

}  // namespace
}  // namespace ombrel::core
