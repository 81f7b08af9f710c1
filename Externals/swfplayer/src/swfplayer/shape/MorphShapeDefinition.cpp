#include "swfplayer/shape/MorphShapeDefinition.h"

#include "swfplayer/core/io/Stream.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/movie/TagLoaders.h"
#include "swfplayer/shape/ShapeTessellation.h"

namespace swfplayer
{
namespace
{

/// Walks the edges of the end shape, which may be split into paths differently. It stays on the last one.
class EdgeCursor
{
public:
    explicit EdgeCursor(std::span<const Path> paths) : m_paths(paths) { enterPath(); }

    /// Where the next edge begins.
    Point getPen() const { return m_pen; }

    Edge next()
    {
        if (m_paths.empty())
            return Edge(m_pen);

        const Edge edge = m_paths.front().edges[m_edge];
        m_pen = edge.anchor;
        if (++m_edge == m_paths.front().edges.size())
        {
            m_paths = m_paths.subspan(1);
            enterPath();
        }
        return edge;
    }

private:
    void enterPath()
    {
        m_edge = 0;
        while (!m_paths.empty() && m_paths.front().edges.empty())
            m_paths = m_paths.subspan(1);
        if (!m_paths.empty())
            m_pen = m_paths.front().start;
    }

    std::span<const Path> m_paths;
    size_t m_edge = 0;
    Point m_pen;
};

template <class Style>
void readStylePairs(Stream& in, TagType tag, MovieDefinitionSub& movie, std::vector<Style>& start,
                    std::vector<Style>& end)
{
    const int count = readStyleCount(in);
    for (int i = 0; i < count && !in.hasFailed(); ++i)
        Style::readPair(in, tag, movie, start.emplace_back(), end.emplace_back());
}

template <class Style>
void blendAll(std::vector<Style>& styles, const std::vector<Style>& start, const std::vector<Style>& end, float ratio)
{
    for (size_t i = 0; i < styles.size(); ++i)
        styles[i].setLerp(start[i], end[i], ratio);
}

}  // namespace

void MorphShapeDefinition::read(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    m_start.bound.read(in);
    m_end.bound.read(in);
    if (tag == TagType::DefineMorphShape2)
    {
        m_start.edgeBound.read(in);
        m_end.edgeBound.read(in);
        m_shape.readStrokeFlags(in);
    }
    in.readUI32();  // the offset of the end edges, which simply follow the start edges

    readStylePairs(in, tag, movie, m_start.fillStyles, m_end.fillStyles);
    readStylePairs(in, tag, movie, m_start.lineStyles, m_end.lineStyles);

    // Styles that the edges may bring have no partner, and are never drawn.
    m_shape.fillStyles.resize(m_start.fillStyles.size());
    m_shape.lineStyles.resize(m_start.lineStyles.size());
    m_start.readPaths(in, tag, movie);
    m_end.readPaths(in, tag, movie);

    m_shape.paths = m_start.paths;
    for (Path& path : m_shape.paths)
        std::swap(path.leftFill, path.rightFill);
    blend(0.0f);
}

void MorphShapeDefinition::blend(float ratio)
{
    m_ratio = ratio;
    m_meshes = nullptr;
    m_shape.bound.setLerp(m_start.bound, m_end.bound, ratio);
    blendAll(m_shape.fillStyles, m_start.fillStyles, m_end.fillStyles, ratio);
    blendAll(m_shape.lineStyles, m_start.lineStyles, m_end.lineStyles, ratio);
    blendPaths();
}

void MorphShapeDefinition::blendPaths()
{
    EdgeCursor end(m_end.paths);
    for (size_t index = 0; index < m_start.paths.size(); ++index)
    {
        const Path& start = m_start.paths[index];
        Path& path = m_shape.paths[index];
        path.start = interpolate(start.start, end.getPen(), m_ratio);
        for (size_t i = 0; i < start.edges.size(); ++i)
        {
            const Edge& from = start.edges[i];
            const Edge to = end.next();
            path.edges[i] = {interpolate(from.control, to.control, m_ratio),
                             interpolate(from.anchor, to.anchor, m_ratio)};
        }
    }
}

void MorphShapeDefinition::display(Character& instance)
{
    if (instance.getRatio() != m_ratio)
        blend(instance.getRatio());

    const Matrix& world = instance.getWorldMatrix();
    const std::optional<float> pixelSize = getScreenPixelSize(world, getPixelScale(instance));
    if (!pixelSize)
        return;
    if (!m_meshes)
        m_meshes = createMeshSet(*pixelSize * kToleranceMargin);
    m_meshes->display(world, instance.getWorldCxForm(), m_shape.fillStyles, m_shape.lineStyles);
}

// A tween is tessellated at every frame, so its curves may stray by pixels where other shapes' stray by twips.
Ptr<MeshSet> MorphShapeDefinition::createMeshSet(float tolerance) const
{
    Ptr<MeshSet> meshes = new MeshSet(tolerance);
    tessellateShape(*meshes, m_shape, {.probeFillSides = true, .curveCoarseness = kTwipsPerPixel});
    return meshes;
}

}  // namespace swfplayer
