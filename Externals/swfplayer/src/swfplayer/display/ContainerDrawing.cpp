// How display lists, containers and movie clips are drawn.

#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/display/TransformBlock.h"
#include "swfplayer/render/RenderHandler.h"

namespace swfplayer
{

namespace
{

/// The depth of the middle of a child under its parent's 3D transform.
float getDistance(Character& child, Matrix4 matrix)
{
    const Rect bound = child.getBoundInParent();
    const Point centre =
        bound.isEmpty() ? Point() : child.parentToLocal({(bound.xMin + bound.xMax) / 2, (bound.yMin + bound.yMax) / 2});
    matrix.multiply(child.getLocalMatrix3D());
    return finiteOrZero(matrix.transform({centre.x, centre.y, 0.0f}).z);
}

}  // namespace

void DisplayList::display()
{
    RenderHandler* renderer = getRenderHandler();
    std::optional<int> maskedUpToDepth;
    const auto endMask = [&] {
        if (std::exchange(maskedUpToDepth, std::nullopt))
            renderer->popMaskClip();
    };

    // By index, since a clip that is drawn for the first time may run scripts.
    for (int i = 0; i < size(); ++i)
    {
        const Ptr<Character> child = m_entries[i];
        if (!child->isVisible() || child->isTransparent() || child->isMask())
            continue;
        const bool isMaskLayer = renderer && child->getClipDepth() != 0;
        if (isMaskLayer || child->getDepth() > maskedUpToDepth)
            endMask();

        if (isMaskLayer)
            renderer->beginMaskBatch();
        child->displayAsChild();
        if (isMaskLayer)
        {
            renderer->pushMaskClip();
            maskedUpToDepth = child->getClipDepth();
        }
    }
    endMask();
}

void DisplayObjectContainer::drawContainer()
{
    updateWorldTransform();
    RenderHandler* renderer = getRenderHandler();
    if (!renderer)
    {
        m_displayList.display();
    }
    else if (m_displayList.size() > 0)
    {
        const bool isIn3D = is3D();
        if (isIn3D)
            pushTransform3D();
        drawChildren();
        if (isIn3D)
            renderer->popMatrix3D();
    }
    invokeDisplayCallback();
}

/// The renderer applies the pushed matrix on top of flat world matrices, so the container's own is divided out.
void DisplayObjectContainer::pushTransform3D()
{
    RenderHandler& renderer = *getRenderHandler();
    const RenderHandler::Transform3D* top = renderer.getTopMatrix3D();
    Matrix4 matrix = top ? top->matrix : Matrix4();
    if (Character* outer = top && top->owner ? top->owner : getParent())
        matrix.multiply(Matrix4::fromMatrix(outer->getWorldMatrix()));
    matrix.multiply(getLocalMatrix3D());
    if (getTransformBlock().sortsByDistance && m_displayList.size() > 1)
        sortChildrenByDistance(matrix);

    Matrix flatInverse;
    flatInverse.setInverse(getWorldMatrix());
    matrix.multiply(Matrix4::fromMatrix(flatInverse));
    renderer.pushMatrix3D(matrix, this);
}

void DisplayObjectContainer::sortChildrenByDistance(const Matrix4& matrix)
{
    for (const Ptr<Character>& child : getChildren())
        child->getTransformBlock().sortDepth = child->is(SWFType::MovieClip) ? getDistance(*child, matrix) : 0.0f;
    m_displayList.sortByDistance();
}

void DisplayObjectContainer::drawChildren()
{
    RenderHandler& renderer = *getRenderHandler();
    BlendMode& activeBlendMode = renderer.getDrawState().blendMode;
    if (getEffect().hasActiveFilter())
    {
        renderer.beginOffscreen();
        m_displayList.display();
        renderer.endOffscreen(getEffect().filters, getStageBound());
    }
    else if (getEffect().blendMode != BlendMode::None && activeBlendMode == BlendMode::None)
    {
        // The outermost blend mode holds for everything below it.
        activeBlendMode = getEffect().blendMode;
        m_displayList.display();
        activeBlendMode = BlendMode::None;
    }
    else
    {
        m_displayList.display();
    }
}

void SpriteInstance::display()
{
    if (!isVisible() || (findTransformBlock() && findTransformBlock()->surface))
        return;
    // While a bitmap is drawn its subject is out of the tree, which scripts must not see.
    const RenderHandler* renderer = getRenderHandler();
    if (!m_advanced && !(renderer && renderer->getRenderTargetBitmap()))
        doActions(kFirstStepSeconds);
    drawContainer();
    if (renderer && findTransformBlock() && findTransformBlock()->hasReflection)
        drawReflection();
}

void SpriteInstance::drawReflection()
{
    const TransformBlock& block = getTransformBlock();
    const Matrix matrix = getMatrix();
    const CxForm cxForm = getColorTransform();

    Matrix mirrored = matrix;
    mirrored.concatenate({.m11 = -1.0f, .m12 = 2.0f * block.reflectionDistance});
    CxForm faded = cxForm;
    faded.a.multiply = finiteOrZero(faded.a.multiply * block.reflectionAlpha);

    // Texts are drawn when the batches are, with the transforms that they have then.
    getRenderHandler()->flushBatches();
    setMatrix(mirrored);
    setColorTransform(faded);
    drawContainer();
    getRenderHandler()->flushBatches();
    setMatrix(matrix);
    setColorTransform(cxForm);
}

}  // namespace swfplayer
