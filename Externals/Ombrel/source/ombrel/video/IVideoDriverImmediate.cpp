/*
 * Draws lines, triangles, boxes and quads straight from the caller's arrays. The arrays are lent
 * to a few client-memory buffers, described by stream layouts made once in
 * createImmediateResources, and passed through the ordinary draw, so they may be batched like
 * other geometry. The loan ends when the draw returns. createImmediateResources must run before
 * the drawing helpers and also supplies the batch records. Images and filled rectangles go to the
 * 2D driver instead.
 */
#include "ombrel/IDevice.h"
#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriverState.h"

namespace ombrel::video
{
namespace
{

using Vector3 = core::vector3d<float>;

// Interleaved vertex behind lineStreams. Offsets and stride are taken from this struct, so fields
// may move, but a new one needs a binding of its own.
struct SLineVertex
{
    SColor color;
    Vector3 position;
};

// Interleaved vertex behind quadStreams, used by both quad functions.
struct SQuadVertex
{
    core::vector2d<float> texCoord;
    SColor color;
    Vector3 position;
};

/// Places in the colour array of a 2D quad.
enum ECorner
{
    TopLeft,
    BottomLeft,
    BottomRight,
    TopRight
};

constexpr uint16_t kTriangle[] = {0, 1, 2};
// Index pairs, one for each side; the last returns to the first corner.
constexpr uint16_t kTriangleOutline[] = {0, 1, 1, 2, 2, 0};
// Index pairs for the 12 edges, using the corner numbers of drawBox3D: four at Max.Y, four at
// Min.Y, then the four joining them. The pair 5, 1 runs along X.
constexpr uint16_t kBoxEdges[] = {5, 1, 1, 3, 3, 7, 7, 5, 0, 2, 2, 6, 6, 4, 4, 0, 1, 0, 3, 2, 7, 6, 5, 4};

Vector3 toPosition(const core::vector2d<int>& point)
{
    return {static_cast<float>(point.X), static_cast<float>(point.Y), 0.0f};
}

/// Lends memory to a buffer for the length of a scope. Draws only read it.
class CLoan
{
public:
    CLoan(IBuffer& buffer, const void* data, size_t size) : m_buffer(buffer)
    {
        // The buffer takes a mutable pointer, hence the cast; the data must not be written through
        // it.
        buffer.reset(static_cast<uint32_t>(size), const_cast<void*>(data));
    }
    // Takes the pointer back, so the buffer does not keep the address of a caller's local array.
    ~CLoan() { m_buffer.reset(0, nullptr); }

private:
    IBuffer& m_buffer;
};

/// Moves one side of a quad by the fraction `t` of its extent towards the opposite side.
void clipSide(float t, float& texCoord, float oppositeTexCoord, SColor* colors, std::array<ECorner, 2> corners,
              std::array<ECorner, 2> oppositeCorners)
{
    // With a coordinate of 1, an opposite one of 0 and t = 0.25, the result is 0.75.
    texCoord += t * (oppositeTexCoord - texCoord);
    // Colours are optional. Each corner is blended with the one at the same place in the other
    // list, so both lists must run in the same order.
    for (size_t i = 0; colors && i < corners.size(); ++i)
        colors[corners[i]] = colors[oppositeCorners[i]].getInterpolated(colors[corners[i]], t);
}

}  // namespace

// Builds the buffers, the three stream layouts and the batch records that the helpers share. All
// three layouts read positions from the same vertex buffer, so one immediate draw must end before
// the next begins.
void IVideoDriver::createImmediateResources()
{
    const auto createClientBuffer = [this](E_BUFFER_TYPE type) {
        return createBuffer({.type = type, .usage = E_BUFFER_USAGE::None});
    };
    m_immediate = std::make_unique<SImmediateResources>();
    SImmediateResources& own = *m_immediate;
    own.vertices = createClientBuffer(E_BUFFER_TYPE::Vertex);
    own.colors = createClientBuffer(E_BUFFER_TYPE::Vertex);
    own.indices = createClientBuffer(E_BUFFER_TYPE::Index);
    m_temporaryBuffers.push_back(createClientBuffer(E_BUFFER_TYPE::Vertex));

    // Attaches one attribute in its default format; the stride is the distance between vertices in
    // the lent array.
    const auto bind = [](CVertexStreams& streams, E_VERTEX_ATTRIBUTE attribute, const auto& buffer, uint32_t offset,
                         uint16_t stride) {
        const SVertexFormat format = getDefaultFormat(attribute);
        streams.getStream(attribute).bind(buffer, offset, format.type, format.count, stride);
        streams.updateSharedBufferFlag();
    };
    own.lineStreams = CVertexStreams::allocate(0, attributeMask(EVA_COLOR0));
    bind(*own.lineStreams, EVA_COLOR0, own.vertices, offsetof(SLineVertex, color), sizeof(SLineVertex));
    bind(*own.lineStreams, EVA_POSITION, own.vertices, offsetof(SLineVertex, position), sizeof(SLineVertex));
    // Positions and colours come from two separate arrays here, which lets drawIndexed take the
    // caller's arrays without interleaving them.
    own.generalStreams = CVertexStreams::allocate(0, attributeMask(EVA_COLOR0));
    bind(*own.generalStreams, EVA_POSITION, own.vertices, 0, sizeof(Vector3));
    bind(*own.generalStreams, EVA_COLOR0, own.colors, 0, sizeof(SColor));
    own.quadStreams = CVertexStreams::allocate(1, attributeMask(EVA_COLOR0));
    bind(*own.quadStreams, EVA_TEXCOORD0, own.vertices, offsetof(SQuadVertex, texCoord), sizeof(SQuadVertex));
    bind(*own.quadStreams, EVA_COLOR0, own.vertices, offsetof(SQuadVertex, color), sizeof(SQuadVertex));
    bind(*own.quadStreams, EVA_POSITION, own.vertices, offsetof(SQuadVertex, position), sizeof(SQuadVertex));

    const auto createRecord = [this] {
        const SCreationParameters& sizes = m_device->getCreationParameters();
        return makeCounted<scene::CAppendMeshBuffer>(sizes.batchVertexBytes, sizes.batchIndexBytes, *this,
                                                     E_BUFFER_USAGE::None, kAllAttributesMask, E_INDEX_TYPE::U16);
    };
    // Two records let flushBatch alternate, so new triangles are not written into the one just
    // drawn.
    setBatchRecords({createRecord(), createRecord()});
}

// Draws vertices in order, without indices. vertexSize must equal the stride bound in the streams,
// or the vertices are read from the wrong places.
void IVideoDriver::drawImmediate(CVertexStreams& streams, E_PRIMITIVE_TYPE type, const void* vertices,
                                 uint32_t vertexSize, uint32_t vertexCount)
{
    const CLoan loan(*m_immediate->vertices, vertices, vertexSize * vertexCount);
    streams.setVertexCount(vertexCount);
    draw(streams, CPrimitiveStream::ofVertices(type, 0, vertexCount));
}

// Draws indexed vertices from separate arrays. There must be one colour per vertex, and each index
// must be below vertexCount.
void IVideoDriver::drawIndexed(E_PRIMITIVE_TYPE type, const Vector3* positions, const SColor* colors,
                               uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    const SImmediateResources& own = *m_immediate;
    // The three loans last to the end of the function, so the memory stays attached until draw has
    // returned.
    const CLoan positionLoan(*own.vertices, positions, vertexCount * sizeof(Vector3));
    const CLoan colorLoan(*own.colors, colors, vertexCount * sizeof(SColor));
    const CLoan indexLoan(*own.indices, indices, indexCount * sizeof(uint16_t));
    own.generalStreams->setVertexCount(vertexCount);
    draw(*own.generalStreams, {own.indices, 0, indexCount, 0, vertexCount, E_INDEX_TYPE::U16, type});
}

void IVideoDriver::drawLine3D(const Vector3& start, const Vector3& end, SColor startColor, SColor endColor)
{
    const SLineVertex vertices[] = {{startColor, start}, {endColor, end}};
    drawImmediate(*m_immediate->lineStreams, EPT_LINES, vertices, sizeof(SLineVertex), 2);
}

void IVideoDriver::drawLines3D(const Vector3* positions, const uint16_t* indices, const SColor* colors,
                               uint32_t vertexCount, uint32_t lineCount)
{
    // Each line takes two indices, so the array must hold twice lineCount.
    drawIndexed(EPT_LINES, positions, colors, vertexCount, indices, 2 * lineCount);
}

void IVideoDriver::drawTriangle3D(const core::triangle3d<float>& triangle, SColor color, bool filled)
{
    const Vector3 corners[] = {triangle.A, triangle.B, triangle.C};
    const SColor colors[] = {color, color, color};
    // A filled triangle uses 3 indices, while the outline uses 3 lines and so 6 indices.
    if (filled)
        drawIndexed(EPT_TRIANGLES, corners, colors, 3, kTriangle, 3);
    else
        drawLines3D(corners, kTriangleOutline, colors, 3, 3);
}

void IVideoDriver::drawBox3D(const core::aabbox3d<float>& box, SColor color)
{
    std::array<Vector3, 8> corners;
    std::array<SColor, 8> colors;
    colors.fill(color);
    // The bits of the corner number choose the sides: 1 for Max.Y, 2 for Max.Z and 4 for Max.X.
    // Corner 5 is therefore Max.X, Max.Y, Min.Z. kBoxEdges depends on this numbering.
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = {i & 4 ? box.Max.X : box.Min.X, i & 1 ? box.Max.Y : box.Min.Y, i & 2 ? box.Max.Z : box.Min.Z};
    drawLines3D(corners.data(), kBoxEdges, colors.data(), corners.size(), std::size(kBoxEdges) / 2);
}

void IVideoDriver::drawLine2D(const core::vector2d<int>& start, const core::vector2d<int>& end, SColor color)
{
    drawLine3D(toPosition(start), toPosition(end), color, color);
}

void IVideoDriver::drawLines2D(const core::vector2d<int>* positions, const uint16_t* indices, const SColor* colors,
                               uint32_t vertexCount, uint32_t lineCount)
{
    // Holds the converted points until drawLines3D returns, as the vertex buffer points into it
    // during the draw.
    core::ProcessVector<Vector3> converted(vertexCount);
    std::transform(positions, positions + vertexCount, converted.begin(), toPosition);
    drawLines3D(converted.data(), indices, colors, vertexCount, lineCount);
}

// Draws a quad over the range -1 to 1 in X and Y. The colours run bottom left, top left, bottom
// right, top right, which differs from ECorner.
void IVideoDriver::drawScreenQuad(const SColor cornerColors[4], bool identityTransforms)
{
    const auto setAll = [&](const std::array<core::CMatrix4<float>, ETS_COUNT>& matrices) {
        for (E_TRANSFORMATION_STATE state : {ETS_WORLD, ETS_VIEW, ETS_PROJECTION})
            setTransform(state, matrices[state]);
    };
    // A full copy is needed, since setTransform overwrites m_transforms.
    const auto saved = m_transforms;
    // Setting the view and projection flushes the batch first, so earlier triangles keep their
    // camera. Default-constructed matrices serve as the identity.
    if (identityTransforms)
        setAll({});

    const SQuadVertex vertices[] = {{{1, 1}, cornerColors[2], {1, -1, 0}},
                                    {{1, 0}, cornerColors[3], {1, 1, 0}},
                                    {{0, 1}, cornerColors[0], {-1, -1, 0}},
                                    {{0, 0}, cornerColors[1], {-1, 1, 0}}};
    drawImmediate(*m_immediate->quadStreams, EPT_TRIANGLE_STRIP, vertices, sizeof(SQuadVertex), 4);

    // If the quad was batched, the flush in setTransform draws it before the old camera comes
    // back.
    if (identityTransforms)
        setAll(saved);
}

// Draws a textured rectangle with the current transforms. Colours are looked up by ECorner, while
// the vertices follow strip order, right side first, so the two orders must not be mixed up.
void IVideoDriver::drawQuad2D(const core::rect<float>& destination, const core::rect<float>& texCoords,
                              const SColor colors[4])
{
    const auto [x1, y1] = destination.UpperLeft;
    const auto [x2, y2] = destination.LowerRight;
    const auto [s1, t1] = texCoords.UpperLeft;
    const auto [s2, t2] = texCoords.LowerRight;
    const SQuadVertex vertices[] = {{{s2, t2}, colors[BottomRight], {x2, y2, 0}},
                                    {{s2, t1}, colors[TopRight], {x2, y1, 0}},
                                    {{s1, t2}, colors[BottomLeft], {x1, y2, 0}},
                                    {{s1, t1}, colors[TopLeft], {x1, y1, 0}}};
    drawImmediate(*m_immediate->quadStreams, EPT_TRIANGLE_STRIP, vertices, sizeof(SQuadVertex), 4);
}

// Cuts the destination to the clip rectangle and moves texture coordinates and optional colours
// along with it. Returns false, changing nothing, if the two lie apart. Rectangles that just touch
// count as meeting and can leave a destination of zero width or height.
bool IVideoDriver::clipRectangle2D(core::rect<int>& destination, core::rect<float>& texCoords,
                                   const core::rect<int>& clip, SColor* colors)
{
    auto& [low, high] = destination;
    if (low.X > clip.LowerRight.X || low.Y > clip.LowerRight.Y || high.X < clip.UpperLeft.X ||
        high.Y < clip.UpperLeft.Y)
        return false;

    auto& [texLow, texHigh] = texCoords;
    const auto fraction = [](int cut, int extent) { return static_cast<float>(cut) / static_cast<float>(extent); };
    // For X from 0 to 100, a clip ending at 75 and texture from 0 to 1, the cut is 25 and the
    // fraction 0.25, so the texture ends at 0.75.
    if (const int cut = high.X - clip.LowerRight.X; cut > 0)
    {
        clipSide(fraction(cut, destination.getWidth()), texHigh.X, texLow.X, colors, {TopRight, BottomRight},
                 {TopLeft, BottomLeft});
        // Moved after clipSide, because the fraction is measured against the width before the cut.
        high.X -= cut;
    }
    if (const int cut = high.Y - clip.LowerRight.Y; cut > 0)
    {
        clipSide(fraction(cut, destination.getHeight()), texHigh.Y, texLow.Y, colors, {BottomLeft, BottomRight},
                 {TopLeft, TopRight});
        high.Y -= cut;
    }
    // Uses the width left by the right-hand cut. Continuing the example with a clip starting at
    // 25, the fraction is 25 / 75, and the texture starts at a third of 0.75, which is 0.25.
    if (const int cut = clip.UpperLeft.X - low.X; cut > 0)
    {
        clipSide(fraction(cut, destination.getWidth()), texLow.X, texHigh.X, colors, {TopLeft, BottomLeft},
                 {TopRight, BottomRight});
        low.X += cut;
    }
    if (const int cut = clip.UpperLeft.Y - low.Y; cut > 0)
    {
        clipSide(fraction(cut, destination.getHeight()), texLow.Y, texHigh.Y, colors, {TopLeft, TopRight},
                 {BottomLeft, BottomRight});
        low.Y += cut;
    }
    return true;
}

void IVideoDriver::draw2DTexture(const TexturePtr& texture, const core::vector2d<int>& position)
{
    // A null texture draws nothing; otherwise the whole texture is the source.
    if (texture)
        draw2DImage(texture, position, {{0, 0}, texture->getSize()}, nullptr, kWhite, false);
}

void IVideoDriver::draw2DImage(const TexturePtr& texture, const core::vector2d<int>& position,
                               const core::rect<int>& source, const core::rect<int>* clip, SColor color,
                               bool useAlphaChannel)
{
    get2DDriver()->draw2DImage(texture, position, source, clip, color, useAlphaChannel);
}

void IVideoDriver::draw2DImageRect(const TexturePtr& texture, const core::rect<int>& destination,
                                   const core::rect<int>& source, const core::rect<int>* clip, const SColor* colors,
                                   bool useAlphaChannel)
{
    get2DDriver()->draw2DImageRect(texture, destination, source, clip, colors, useAlphaChannel);
}

void IVideoDriver::draw2DRectangle(SColor color, const core::rect<int>& rectangle, const core::rect<int>* clip)
{
    get2DDriver()->draw2DRectangle(color, rectangle, clip);
}

// The colours come in the order top left, bottom left, top right, bottom right. ECorner has its
// last two the other way round, so an array in that order cannot be passed on place by place.
void IVideoDriver::draw2DRectangle(const core::rect<int>& rectangle, SColor topLeft, SColor bottomLeft, SColor topRight,
                                   SColor bottomRight, const core::rect<int>* clip)
{
    get2DDriver()->draw2DRectangle(rectangle, topLeft, bottomLeft, topRight, bottomRight, clip);
}

}  // namespace ombrel::video
