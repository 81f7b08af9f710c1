#include "swfplayer/shape/ShapeData.h"

#include "swfplayer/core/io/Stream.h"
#include "swfplayer/movie/TagLoaders.h"

namespace swfplayer
{
namespace
{

constexpr int kExtendedCount = 255;

enum StyleChange : uint32_t
{
    MoveTo = 0x01,
    LeftFill = 0x02,
    RightFill = 0x04,
    Line = 0x08,
    NewStyles = 0x10
};

class ShapeRecordReader
{
public:
    ShapeRecordReader(Stream& in, TagType tag, MovieDefinitionSub& movie, ShapeData& shape)
        : m_in(in), m_tag(tag), m_movie(movie), m_shape(shape)
    {
    }

    void read()
    {
        readIndexSizes();
        while (m_in.holds(0) && !m_in.hasFailed())
        {
            if (m_in.readBool())
                readEdge();
            else if (const uint32_t changes = m_in.readUInt(5))
                readStyleChange(changes);
            else
                break;
        }
        endPath();
        m_in.align();
    }

private:
    /// How the numbers of one kind of style are stored.
    struct Indices
    {
        int bits = 0;
        int base = 0;  ///< the styles of earlier arrays
    };

    void readIndexSizes()
    {
        m_in.align();
        m_fills.bits = static_cast<int>(m_in.readUInt(4));
        m_lines.bits = static_cast<int>(m_in.readUInt(4));
    }

    float readCoordinate(int bits) { return static_cast<float>(m_in.readSInt(bits)); }
    Point readPoint(int bits) { return {readCoordinate(bits), readCoordinate(bits)}; }

    Point readLineDelta(int bits)
    {
        if (m_in.readBool())
            return readPoint(bits);
        return m_in.readBool() ? Point{0.0f, readCoordinate(bits)} : Point{readCoordinate(bits), 0.0f};
    }

    void readEdge()
    {
        const bool isStraight = m_in.readBool();
        const int bits = static_cast<int>(m_in.readUInt(4)) + 2;
        const Point control = m_pen + (isStraight ? readLineDelta(bits) : readPoint(bits));
        m_pen = isStraight ? control : control + readPoint(bits);
        m_path.edges.emplace_back(control, m_pen);
    }

    void readIndex(const Indices& indices, int& style)
    {
        if (indices.bits == 0)
            return;
        endPath();
        const int index = static_cast<int>(m_in.readUInt(indices.bits));
        style = index > 0 ? indices.base + index : 0;
    }

    void readStyleChange(uint32_t changes)
    {
        if (changes & MoveTo)
        {
            m_pen = readPoint(static_cast<int>(m_in.readUInt(5)));
            endPath();
        }
        if (changes & LeftFill)
            readIndex(m_fills, m_path.leftFill);
        if (changes & RightFill)
            readIndex(m_fills, m_path.rightFill);
        if (changes & Line)
            readIndex(m_lines, m_path.line);
        if (changes & NewStyles)
            readNewStyles();
    }

    void readNewStyles()
    {
        if (endPath())
            m_path.leftFill = m_path.rightFill = m_path.line = -1;
        m_shape.paths.push_back({.isNewShape = true});
        m_fills.base = static_cast<int>(m_shape.fillStyles.size());
        m_lines.base = static_cast<int>(m_shape.lineStyles.size());
        m_shape.readStyles(m_in, m_tag, m_movie);
        readIndexSizes();
    }

    /// The next path starts at the pen. False when this one had no edges.
    bool endPath()
    {
        const bool hasEdges = !m_path.edges.empty();
        if (hasEdges)
            m_shape.paths.push_back(m_path);
        m_path.edges.clear();
        m_path.start = m_pen;
        return hasEdges;
    }

    Stream& m_in;
    TagType m_tag;
    MovieDefinitionSub& m_movie;
    ShapeData& m_shape;
    Indices m_fills;
    Indices m_lines;
    Path m_path;
    Point m_pen;
};

}  // namespace

int readStyleCount(Stream& in)
{
    int count = in.readU8();
    if (count == kExtendedCount)
        count = in.readU16();
    return in.holds(count) ? count : 0;
}

void ShapeData::readStyles(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    const int fillCount = tag == TagType::DefineShape ? in.readU8() : readStyleCount(in);
    for (int i = 0; i < fillCount && !in.hasFailed(); ++i)
        fillStyles.emplace_back().read(in, tag, movie);

    const int lineCount = readStyleCount(in);
    for (int i = 0; i < lineCount && !in.hasFailed(); ++i)
        lineStyles.emplace_back().read(in, tag, movie);
}

void ShapeData::readPaths(Stream& in, TagType tag, MovieDefinitionSub& movie)
{
    ShapeRecordReader(in, tag, movie, *this).read();
}

void ShapeData::readStrokeFlags(Stream& in)
{
    const uint8_t flags = in.readU8();
    usesNonScalingStrokes = flags & 0x02;
    usesScalingStrokes = flags & 0x01;
}

Rect computeBound(std::span<const Path> paths)
{
    Rect bound = Rect::empty();
    for (const Path& path : paths)
    {
        bound.expandTo(path.start / kTwipsPerPixel);
        for (const Edge& edge : path.edges)
            bound.expandTo(edge.anchor / kTwipsPerPixel);
    }
    return bound;
}

}  // namespace swfplayer
