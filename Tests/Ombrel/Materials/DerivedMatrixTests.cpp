/*
 * Checks the cache that derives products, inverses and transposes from the projection, view and
 * world matrices. One test follows which entries each setter makes stale, another rebuilds every
 * matrix from the words in its type's name, and the last inverts a very small scale. All of them
 * use the cache directly, without a driver.
 */
#include "ombrel/video/shader/CDerivedMatrixCache.h"

#include "ombrel/video/EnumNames.h"

#include <gtest/gtest.h>

namespace ombrel::video
{
namespace
{
using core::matrix4f;

constexpr int kFirst = ESPT_PROJECTION_COMPENSATION;
constexpr int kLast = ESPT_PROJECTION_COMPENSATION_INVERSE_TRANSPOSE;

/// The stale bits, which it then clears.
uint32_t Refresh(CDerivedMatrixCache& cache)
{
    // Bit n stands for type kFirst + n. The bits are gathered before the first update, so
    // computing one matrix cannot alter what is reported for another.
    uint32_t mask = 0;
    for (int type = kFirst; type <= kLast; ++type)
        mask |= cache.isStale(E_SHADER_PARAMETER_TYPE(type)) << (type - kFirst);
    for (int type = kFirst; type <= kLast; ++type)
        cache.updateMatrixForShader(E_SHADER_PARAMETER_TYPE(type));
    return mask;
}

void ExpectNear(const matrix4f& actual, const matrix4f& expected)
{
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
}

TEST(DerivedMatrices, OnlyDependentsGoStale)
{
    CDerivedMatrixCache cache;
    // Bits 0 to 3 are clear: a new cache already counts the first four types as current.
    EXPECT_EQ(Refresh(cache), 0x0FFFFFF0u);
    cache.setProjection({}, {});
    EXPECT_EQ(Refresh(cache), 0x0FE2CA60u);
    cache.setView({});
    EXPECT_EQ(Refresh(cache), 0x003BEF70u);
    cache.setWorld({});
    EXPECT_EQ(Refresh(cache), 0x00371CB0u);
}

TEST(DerivedMatrices, EachIsWhatItsNameSays)
{
    const auto world = matrix4f::fromAxes({0, 2, 0}, {-1, 0, 0}, {0, 0, 3}, {1, 2, 3});
    const auto view = matrix4f::fromAxes({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {4, 0, -2});
    const auto compensation = matrix4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const matrix4f projection{{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.2f, -1, 0, 0, -2.2f, 0}};
    CDerivedMatrixCache cache;
    cache.setProjection(projection, compensation);
    cache.setView(view);
    cache.setWorld(world);

    for (int type = kLast; type >= kFirst; --type)
    {
        const std::string name = getShaderParameterTypeNames()[type];
        SCOPED_TRACE(name);
        const auto says = [&](const char* word) { return name.find(word) != name.npos; };
        // The order matters: a name with both Compensation and Projection in it stands for the
        // compensation matrix.
        const matrix4f last = says("Compensation") ? compensation : says("Projection") ? projection : matrix4f();
        const matrix4f product = last * (says("View") ? view : matrix4f()) * (says("Model") ? world : matrix4f());

        matrix4f actual = cache.updateMatrixForShader(E_SHADER_PARAMETER_TYPE(type));
        if (says("Transpose"))
            actual = actual.getTransposed();
        // The transpose is already undone here, so an inverse transpose is checked as a plain
        // inverse.
        if (says("Inverse"))
            ExpectNear(actual * product, {});
        else
            ExpectNear(actual, product);
    }
}

TEST(DerivedMatrices, InvertTheTinyScaleOfQuantisedPositions)
{
    // The determinant is 1e-4 * 2e-4 * 1e-4 = 2e-12, which an inversion must not take for zero.
    const auto world = matrix4f::fromTranslation({5, 0, 1}) * matrix4f::fromScale({1e-4f, 2e-4f, 1e-4f});
    CDerivedMatrixCache cache;
    cache.setWorld(world);
    ExpectNear(world * cache.updateMatrixForShader(ESPT_WORLD_INVERSE), {});
}
}  // namespace
}  // namespace ombrel::video
