#include "swfplayer/shape/ShapeDefinition.h"

#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/TagLoaders.h"
#include "swfplayer/shape/ShapeTessellation.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

constexpr float kSmallestScale = 1e-6f;
constexpr float kMaxExcessDetail = 3.0f;

}  // namespace

void ShapeDefinition::read(Stream& in, TagType tag, bool withStyle, MovieDefinitionSub& movie)
{
    if (withStyle)
    {
        m_shape.bound.read(in);
        if (tag == TagType::DefineShape4)
        {
            m_shape.edgeBound.read(in);
            m_shape.readStrokeFlags(in);
        }
        m_shape.readStyles(in, tag, movie);
    }
    m_shape.readPaths(in, tag, movie);
}

bool ShapeDefinition::pointTestLocal(Point point)
{
    return m_shape.bound.contains(point) && std::ranges::any_of(m_shape.paths, [&](const Path& path) {
               return path.leftFill >= 0 && path.contains(point * kTwipsPerPixel);
           });
}

void ShapeDefinition::display(Character& instance)
{
    const Matrix& world = instance.getWorldMatrix();
    if (const MeshSet* meshes = selectMeshSet(world, getPixelScale(instance)))
        meshes->display(world, instance.getWorldCxForm(), m_shape.fillStyles, m_shape.lineStyles);
}

const MeshSet* ShapeDefinition::selectMeshSet(const Matrix& world, float pixelScale)
{
    const std::optional<float> wanted = getScreenPixelSize(world, pixelScale);
    if (!wanted)
        return nullptr;

    const auto fineEnough =
        std::ranges::find_if(m_meshSets, [&](const Ptr<MeshSet>& meshes) { return meshes->getTolerance() < *wanted; });
    if (fineEnough != m_meshSets.end() && (*fineEnough)->getTolerance() * kMaxExcessDetail >= *wanted)
        return fineEnough->get();
    return m_meshSets.insert(fineEnough, createMeshSet(*wanted * kToleranceMargin))->get();
}

std::optional<float> ShapeDefinition::getScreenPixelSize(const Matrix& world, float pixelScale)
{
    const float scale = std::max(Point{world.m00, world.m01}.length(), Point{world.m10, world.m11}.length());
    const float size = 1.0f / scale / pixelScale;
    return scale >= kSmallestScale && std::isnormal(size) && size > 0.0f ? std::optional(size) : std::nullopt;
}

float ShapeDefinition::getPixelScale(const Character& instance)
{
    const Root* root = instance.getParent() ? instance.getRoot() : nullptr;
    return root ? root->getPixelScale() : 1.0f;
}

Ptr<MeshSet> ShapeDefinition::createMeshSet(float tolerance) const
{
    Ptr<MeshSet> meshes = new MeshSet(tolerance);
    tessellateShape(*meshes, m_shape);
    return meshes;
}

}  // namespace swfplayer
