// A character's placement: its local and world transforms, flat and in 3D, and its bounds.

#include "swfplayer/display/TransformBlock.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/CharacterDef.h"

namespace swfplayer
{

namespace
{

void rotate(Matrix4& matrix, float degrees, Point3 axis)
{
    if (degrees == 0.0f)
        return;
    Quaternion rotation;
    rotation.setAxisAngle(degrees, axis.x, axis.y, axis.z);
    matrix.rotate(rotation.x, rotation.y, rotation.z, rotation.w);
}

// One 3D ancestor is enough to take a flat character out of the stage's plane, so the whole chain
// counts.
bool hasAncestorOrSelfIn3D(const Character& start)
{
    for (const Character* character = &start; character; character = character->getParent())
        if (character->is3D())
            return true;
    return false;
}

}  // namespace

// The block is made on first need, so a character that only uses shared transforms has none. It is
// not replaced once made, which lets m_matrix, m_cxForm and m_effect point into it.
TransformBlock& Character::getTransformBlock()
{
    if (!m_transformBlock)
        m_transformBlock = std::make_unique<TransformBlock>();
    return *m_transformBlock;
}

// Climbs to the top without stopping at ancestors that are already dirty, since each one's bounds
// and cache include this character.
void Character::invalidate()
{
    for (Character* character = this; character; character = character->getParent())
        character->m_boundDirty = character->m_cacheDirty = true;
}

// For changes of placement: they alter what the ancestors show, but not this character's own
// cached content.
void Character::invalidateParent()
{
    if (Character* parent = getParent())
        parent->invalidate();
}

// Keeps the pointer and makes no copy, so the matrix must live until another one takes its place.
void Character::shareMatrix(const Matrix* matrix)
{
    m_matrix = matrix;
    m_worldMatrixDirty = m_boundDirty = true;
    invalidateParent();
}

void Character::shareColorTransform(const CxForm* cxForm)
{
    m_cxForm = cxForm;
    m_worldCxFormDirty = true;
    invalidateParent();
}

// Effects have no world value that is combined down the tree, so no flag of this character needs
// setting.
void Character::shareEffect(const EffectList* effect)
{
    m_effect = effect;
    invalidateParent();
}

void Character::setMatrix(const Matrix& matrix)
{
    // The value is stored in the character's own block first and then shared from there. The
    // pointer may be the same as before, yet the flags are set, because shareMatrix does not
    // compare.
    shareMatrix(&(getTransformBlock().matrix = matrix));
}

void Character::setColorTransform(const CxForm& cxForm)
{
    shareColorTransform(&(getTransformBlock().cxForm = cxForm));
}

void Character::setEffect(const EffectList& effect)
{
    shareEffect(&(getTransformBlock().effect = effect));
}

void Character::setVisible(bool visible)
{
    // Setting the value it already has costs the ancestors nothing.
    if (std::exchange(m_visible, visible) != visible)
        invalidateParent();
}

// For a character that is new in a list: a part missing from the placement falls back to its
// default, whereas move() leaves such a part as it is.
void Character::setPlacement(const Placement& placement)
{
    m_depth = placement.depth;
    m_clipDepth = placement.clipDepth;
    move({.cxForm = placement.cxForm ? placement.cxForm : &CxForm::identity,
          .matrix = placement.matrix ? placement.matrix : &Matrix::identity,
          .effect = placement.effect ? placement.effect : &EffectList::none,
          .ratio = placement.ratio});
}

void Character::move(const Placement& placement)
{
    // Addresses are compared, not values. A timeline that repeats the same record causes no
    // redraw, and a record replaces a value that a script set, since that one lives in the block.
    if (placement.cxForm && placement.cxForm != m_cxForm)
        shareColorTransform(placement.cxForm);
    if (placement.matrix && placement.matrix != m_matrix)
        shareMatrix(placement.matrix);
    if (placement.effect && placement.effect != m_effect)
        shareEffect(placement.effect);
    m_ratio = placement.ratio;
}

// Fills in the parts that the placement leaves out. A value in the other character's block is
// copied, since the block dies with its owner and a shared pointer would dangle. Other pointers
// are shared as they are.
void Character::inheritPlacement(const Character& other, const Placement& placement)
{
    const TransformBlock* block = other.m_transformBlock.get();
    if (!placement.cxForm)
        block&& other.m_cxForm == &block->cxForm ? setColorTransform(block->cxForm)
                                                 : shareColorTransform(other.m_cxForm);
    if (!placement.matrix)
        block&& other.m_matrix == &block->matrix ? setMatrix(block->matrix) : shareMatrix(other.m_matrix);
    if (!placement.effect)
        block&& other.m_effect == &block->effect ? setEffect(block->effect) : shareEffect(other.m_effect);
}

// Relies on the parent's world matrix being current, so parents must be updated first. Only direct
// children are marked dirty; each passes the mark on when it is updated itself.
void Character::updateWorldMatrix()
{
    if (!std::exchange(m_worldMatrixDirty, false))
        return;
    const Character* parent = getParent();
    m_worldMatrix = parent ? parent->m_worldMatrix : Matrix::identity;
    m_worldMatrix.concatenate(*m_matrix);
    for (const Ptr<Character>& child : getChildren())
        child->m_worldMatrixDirty = true;
}

void Character::updateWorldCxForm()
{
    if (!std::exchange(m_worldCxFormDirty, false))
        return;
    const Character* parent = getParent();
    m_worldCxForm = parent ? parent->m_worldCxForm : CxForm::identity;
    // Comparing with the address of the shared identity skips a multiplication that would change
    // nothing.
    if (m_cxForm != &CxForm::identity)
        m_worldCxForm.concatenate(*m_cxForm);
    for (const Ptr<Character>& child : getChildren())
        child->m_worldCxFormDirty = true;
}

void Character::updateWorldTransform()
{
    updateWorldMatrix();
    updateWorldCxForm();
}

const Matrix& Character::getWorldMatrix()
{
    // The ancestors are updated from the top down before this one, because a parent's update may
    // be what marks this matrix as dirty.
    if (Character* parent = getParent())
        parent->getWorldMatrix();
    updateWorldMatrix();
    return m_worldMatrix;
}

const CxForm& Character::getWorldCxForm()
{
    if (Character* parent = getParent())
        parent->getWorldCxForm();
    updateWorldCxForm();
    return m_worldCxForm;
}

bool Character::is3D() const
{
    return m_transformBlock && m_transformBlock->is3D;
}

// Keeps the rule that no flat character lies between a 3D one and its nearest 3D ancestor. If A is
// 3D and holds B, which holds C, then marking C makes B 3D too.
TransformBlock& Character::mark3D()
{
    TransformBlock& block = getTransformBlock();
    if (std::exchange(block.is3D, true))
        return block;

    Character* ancestor = getParent();
    for (; ancestor; ancestor = ancestor->getParent())
    {
        ancestor->m_has3DDescendants = true;
        if (ancestor->is3D())
            break;
    }
    // Without a 3D ancestor the first loop ends at null, and the characters above stay flat.
    for (Character* between = getParent(); ancestor && between != ancestor; between = between->getParent())
        between->getTransformBlock().is3D = true;

    // Covers the other order, in which a descendant became 3D before this character did.
    if (m_has3DDescendants)
        remark3DDescendants();
    return block;
}

/// Makes 3D whatever lies between this character and a 3D descendant.
void Character::remark3DDescendants()
{
    for (const Ptr<Character>& child : getChildren())
    {
        // The child goes first, as it may only become 3D through its own descendants.
        child->remark3DDescendants();
        if (child->is3D())
            getTransformBlock().is3D = true;
    }
}

Matrix4 Character::getLocalMatrix3D() const
{
    Matrix4 local = Matrix4::fromMatrix(*m_matrix);
    if (m_transformBlock)
    {
        local.at(2, 2) = m_transformBlock->scaleZ;
        local.at(2, 3) = m_transformBlock->z;
        // The depth values are set before the turns, and the turn about y comes before the one
        // about x. Rotations do not commute, so another order gives another picture.
        rotate(local, m_transformBlock->rotationY, {0.0f, 1.0f, 0.0f});
        rotate(local, m_transformBlock->rotationX, {1.0f, 0.0f, 0.0f});
    }
    return local;
}

// Nothing is cached here: each call multiplies the local matrices of the whole chain again.
Matrix4 Character::getWorldMatrix3D() const
{
    Matrix4 world = getParent() ? getParent()->getWorldMatrix3D() : Matrix4();
    world.multiply(getLocalMatrix3D());
    return world;
}

Point Character::parentToLocal(Point point) const
{
    Matrix inverse;
    inverse.setInverse(*m_matrix);
    return inverse.transform(point);
}

Point Character::globalToLocal(Point point)
{
    if (const Root* root = getRoot(); root && hasAncestorOrSelfIn3D(*this))
    {
        // Perspective has no flat inverse, so the point becomes a ray that is met with the
        // character's own plane.
        PickRay ray = root->getPickRay(point);
        ray.space.multiply(getWorldMatrix3D());
        return ray.intersectPlane(ray.space);
    }
    Matrix inverse;
    inverse.setInverse(getWorldMatrix());
    return inverse.transform(point);
}

// The definition's bounds are local, but the result is in the parent's space. An empty rectangle
// is not transformed.
Rect Character::getBound()
{
    Rect bound = getDefinition() ? getDefinition()->getBound() : Rect::empty();
    if (!bound.isEmpty())
        m_matrix->transformRect(bound);
    return bound;
}

Rect Character::getBoundInParent()
{
    return is3D() ? projectBound({}) : getBound();
}

Rect Character::getStageBound()
{
    return projectBound(getParent() ? getParent()->getWorldMatrix3D() : Matrix4());
}

// Uses the parent's world matrix, because the character's own matrix is already in the bounds and
// would otherwise count twice.
Rect Character::getWorldBound()
{
    Rect bound = getBoundInParent();
    if (Character* parent = getParent(); parent && !bound.isEmpty())
        parent->getWorldMatrix().transformRect(bound);
    return bound;
}

Rect Character::projectBound(const Matrix4& parentMatrix)
{
    Box3 box;
    accumulateBound3D(parentMatrix, box);
    Rect bound = Rect::empty();
    const Root* root = getRoot();
    if (box.isEmpty() || !root)
        return bound;
    // All eight corners are projected, since perspective may make any of them the outermost on the
    // stage.
    for (const float x : {box.min.x, box.max.x})
        for (const float y : {box.min.y, box.max.y})
            for (const float z : {box.min.z, box.max.z})
                bound.expandTo(root->projectToStage({x, y, z}));
    return bound;
}

// The matrix must be that of the parent's space, as getBound() already includes the character's
// own flat placement. Transparent characters add nothing to the box.
void Character::accumulateBound3D(const Matrix4& matrix, Box3& box)
{
    const Rect bound = getBound();
    if (isTransparent() || bound.isEmpty())
        return;
    for (const float x : {bound.xMin, bound.xMax})
        for (const float y : {bound.yMin, bound.yMax})
            box.expandTo(matrix.transform({x, y, 0.0f}));
}

float Character::getWidth()
{
    return std::max(getBoundInParent().width(), 0.0f);
}

float Character::getHeight()
{
    return std::max(getBoundInParent().height(), 0.0f);
}

bool Character::hitTestObject(Character& other)
{
    const Rect a = getWorldBound();
    const Rect b = other.getWorldBound();
    // Compares bounding boxes, not shapes, and touching edges count: 0 to 10 and 10 to 20 overlap.
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

}  // namespace swfplayer
