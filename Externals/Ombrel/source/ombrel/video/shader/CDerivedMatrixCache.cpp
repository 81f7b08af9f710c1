/*
 * Keeps four source matrices and derives the others on demand from a table of recipes. A setter
 * stores its source and marks everything made from it as stale, using masks that are worked out
 * from the same table at compile time. updateMatrixForShader then brings the operands of a stale
 * matrix up to date by calling itself, computes the matrix and clears its bit. Array, table and
 * mask all share one index, the distance of a type from the first one, so they must change
 * together.
 */
#include "ombrel/video/shader/CDerivedMatrixCache.h"

namespace ombrel::video
{
namespace
{
enum class EOperation
{
    // Written by a setter and not computed. No mask contains a source, so its stale bit is never
    // set.
    Source,
    Product,
    Inverse,
    Transpose,
};

struct SRecipe
{
    E_SHADER_PARAMETER_TYPE result;
    EOperation operation = EOperation::Source;
    // For a product the order counts: the result is first * second, so world-view is view * world.
    // The other operations read only this operand.
    E_SHADER_PARAMETER_TYPE first = ESPT_NONE;
    E_SHADER_PARAMETER_TYPE second = ESPT_NONE;
};

/// In the order of the types.
constexpr SRecipe kRecipes[] = {
    {ESPT_PROJECTION_COMPENSATION},
    {ESPT_PROJECTION},
    {ESPT_VIEW},
    {ESPT_WORLD},
    {ESPT_WORLD_VIEW, EOperation::Product, ESPT_VIEW, ESPT_WORLD},
    {ESPT_WORLD_VIEW_PROJECTION, EOperation::Product, ESPT_VIEW_PROJECTION, ESPT_WORLD},
    {ESPT_VIEW_PROJECTION, EOperation::Product, ESPT_PROJECTION, ESPT_VIEW},
    {ESPT_WORLD_INVERSE, EOperation::Inverse, ESPT_WORLD},
    {ESPT_VIEW_INVERSE, EOperation::Inverse, ESPT_VIEW},
    {ESPT_VIEW_PROJECTION_INVERSE, EOperation::Inverse, ESPT_VIEW_PROJECTION},
    {ESPT_WORLD_VIEW_INVERSE, EOperation::Inverse, ESPT_WORLD_VIEW},
    {ESPT_WORLD_VIEW_PROJECTION_INVERSE, EOperation::Inverse, ESPT_WORLD_VIEW_PROJECTION},
    {ESPT_WORLD_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_WORLD_INVERSE},
    {ESPT_VIEW_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_VIEW_INVERSE},
    {ESPT_VIEW_PROJECTION_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_VIEW_PROJECTION_INVERSE},
    {ESPT_VIEW_PROJECTION_TRANSPOSE, EOperation::Transpose, ESPT_VIEW_PROJECTION},
    {ESPT_WORLD_VIEW_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_WORLD_VIEW_INVERSE},
    {ESPT_WORLD_VIEW_PROJECTION_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_WORLD_VIEW_PROJECTION_INVERSE},
    {ESPT_WORLD_TRANSPOSE, EOperation::Transpose, ESPT_WORLD},
    {ESPT_VIEW_TRANSPOSE, EOperation::Transpose, ESPT_VIEW},
    {ESPT_WORLD_VIEW_TRANSPOSE, EOperation::Transpose, ESPT_WORLD_VIEW},
    {ESPT_WORLD_VIEW_PROJECTION_TRANSPOSE, EOperation::Transpose, ESPT_WORLD_VIEW_PROJECTION},
    {ESPT_PROJECTION_INVERSE, EOperation::Inverse, ESPT_PROJECTION},
    {ESPT_PROJECTION_TRANSPOSE, EOperation::Transpose, ESPT_PROJECTION},
    {ESPT_PROJECTION_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_PROJECTION_INVERSE},
    {ESPT_PROJECTION_COMPENSATION_INVERSE, EOperation::Inverse, ESPT_PROJECTION_COMPENSATION},
    {ESPT_PROJECTION_COMPENSATION_TRANSPOSE, EOperation::Transpose, ESPT_PROJECTION_COMPENSATION},
    {ESPT_PROJECTION_COMPENSATION_INVERSE_TRANSPOSE, EOperation::Transpose, ESPT_PROJECTION_COMPENSATION_INVERSE},
};

constexpr unsigned indexOf(E_SHADER_PARAMETER_TYPE type)
{
    return type - ESPT_PROJECTION_COMPENSATION;
}

/// The stale bits of all matrices that are made from `source`, directly or not.
constexpr uint32_t dependentsOf(E_SHADER_PARAMETER_TYPE source)
{
    uint32_t mask = 0;
    // Follows the recipes recursively, which ends because no matrix is derived from itself. For
    // the projection compensation it finds the inverse, the transpose and, through the inverse,
    // the inverse transpose: bits 25, 26 and 27, or 0x0E000000.
    for (const SRecipe& recipe : kRecipes)
        if (recipe.first == source || recipe.second == source)
            mask |= 1u << indexOf(recipe.result) | dependentsOf(recipe.result);
    return mask;
}

constexpr uint32_t kProjectionDependents = dependentsOf(ESPT_PROJECTION) | dependentsOf(ESPT_PROJECTION_COMPENSATION);
constexpr uint32_t kViewDependents = dependentsOf(ESPT_VIEW);
constexpr uint32_t kWorldDependents = dependentsOf(ESPT_WORLD);

/// Leaves `inverse` alone for a singular matrix.
void invert(const core::matrix4f& matrix, core::matrix4f& inverse)
{
    if (matrix.getInverse(inverse))
        return;

    // The decode of quantised positions scales a sound matrix below the threshold of the general inverse.
    const core::vector3df scale = matrix.getScale();
    // A zero scale means the matrix really is singular, and it would also lead to a division by
    // zero below.
    if (scale.X == 0 || scale.Y == 0 || scale.Z == 0)
        return;
    const auto unscale = core::matrix4f::fromScale({1 / scale.X, 1 / scale.Y, 1 / scale.Z});
    // The inverse of matrix * unscale is unscale⁻¹ * matrix⁻¹, so multiplying by unscale from the
    // left leaves matrix⁻¹. A uniform scale of 0.001 has the determinant 1e-9; with unscale at
    // 1000 it becomes 1, and the result is scaled back to 1000.
    if ((matrix * unscale).getInverse(inverse))
        inverse = unscale * inverse;
}
}  // namespace

// One mask covers both sources. The new values are not compared with the old ones, so setting
// equal matrices also makes the dependents stale.
void CDerivedMatrixCache::setProjection(const Matrix& projection, const Matrix& compensation)
{
    m_matrices[indexOf(ESPT_PROJECTION)] = projection;
    m_matrices[indexOf(ESPT_PROJECTION_COMPENSATION)] = compensation;
    m_staleMask |= kProjectionDependents;
}

void CDerivedMatrixCache::setView(const Matrix& view)
{
    m_matrices[indexOf(ESPT_VIEW)] = view;
    m_staleMask |= kViewDependents;
}

// Leaves the matrices made only from view and projection valid, so drawing many objects with one
// camera does not recompute them.
void CDerivedMatrixCache::setWorld(const Matrix& world)
{
    m_matrices[indexOf(ESPT_WORLD)] = world;
    m_staleMask |= kWorldDependents;
}

// The reference points into the cache, so a later setter or update can change what it shows; copy
// the matrix to keep it.
const CDerivedMatrixCache::Matrix& CDerivedMatrixCache::updateMatrixForShader(E_SHADER_PARAMETER_TYPE type)
{
    // The table is indexed by type, so it needs one recipe for each matrix, in the order of the
    // enumeration.
    static_assert(std::size(kRecipes) == kCount);

    Matrix& matrix = m_matrices[indexOf(type)];
    if (!isStale(type))
        return matrix;

    const SRecipe& recipe = kRecipes[indexOf(type)];
    switch (recipe.operation)
    {
    case EOperation::Source: break;
    case EOperation::Product:
        // After setWorld alone, world-view-projection costs one multiplication, since
        // view-projection is still valid. The references stay good during the recursion because
        // the array never moves its elements.
        matrix = updateMatrixForShader(recipe.first) * updateMatrixForShader(recipe.second);
        break;
    case EOperation::Inverse: invert(updateMatrixForShader(recipe.first), matrix); break;
    case EOperation::Transpose: matrix = updateMatrixForShader(recipe.first).getTransposed(); break;
    }
    // Also cleared when an inversion fails: the previous inverse is then returned until a source
    // is set again.
    m_staleMask &= ~(1u << indexOf(type));
    return matrix;
}
}  // namespace ombrel::video
