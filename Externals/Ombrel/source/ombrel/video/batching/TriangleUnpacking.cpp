/*
 * Turns strips, fans, quads and triangle lists into plain triangle lists. A shared loop works out
 * which places of the input make up each triangle, and a writer maps those places to indices, adds
 * the offset and moves its output pointer on. The indexed and unindexed entries differ in the
 * lookup and the strip rule that they hand to the loop. The caller must provide room for the
 * result, since the output size is not checked.
 */
#include "ombrel/video/batching/TriangleUnpacking.h"

#include <cstring>
#include <type_traits>

namespace ombrel::video
{
namespace
{

/// Turns places in the input into output indices and writes them three at a time.
template <class Index, class Lookup>
struct STriangleWriter
{
    void operator()(uint32_t a, uint32_t b, uint32_t c)
    {
        const Index triangle[] = {translate(a), translate(b), translate(c)};
        std::memcpy(out, triangle, sizeof(triangle));
        out = reinterpret_cast<Index*>(reinterpret_cast<std::byte*>(out) + stride);
    }

    // The sum wraps modulo 2^32, which makes negative offsets work: an index of 10 with offset -4
    // gives 6. A 16-bit `Index` keeps only the low 16 bits, so the caller must see that the sum
    // fits.
    Index translate(uint32_t place) const { return static_cast<Index>(lookup(place) + static_cast<uint32_t>(offset)); }

    Index* out;
    uint32_t stride;
    int32_t offset;
    Lookup lookup;
};

/// `writeStripTriangle` gets the number of a strip's triangle and that of the first one asked for.
template <class Writer, class StripRule>
void unpack(E_PRIMITIVE_TYPE type, uint32_t first, uint32_t end, Writer& write, StripRule writeStripTriangle)
{
    for (uint32_t t = first; t < end; ++t)
    {
        switch (type)
        {
        case EPT_TRIANGLES: write(3 * t, 3 * t + 1, 3 * t + 2); break;
        case EPT_TRIANGLE_FAN: write(0, t + 1, t + 2); break;
        case EPT_TRIANGLE_STRIP: writeStripTriangle(t, first); break;
        case EPT_QUAD_STRIP:
            // Quad 1 becomes strip triangles 2 and 3; `first` is doubled as well so that both
            // numbers count triangles.
            writeStripTriangle(2 * t, 2 * first);
            writeStripTriangle(2 * t + 1, 2 * first);
            break;
        case EPT_QUADS:
            write(4 * t + 1, 4 * t, 4 * t + 2);
            write(4 * t + 2, 4 * t, 4 * t + 3);
            break;
        default: return;
        }
    }
}

template <class Source, class Index>
Index* unpackIndexed(E_PRIMITIVE_TYPE type, uint32_t first, uint32_t end, const void* indices, Index* out,
                     uint32_t stride, int32_t offset)
{
    const auto* source = static_cast<const Source*>(indices);
    // With equal index types, no gaps and no offset, the output equals the input byte for byte, so
    // one copy does.
    if (std::is_same_v<Source, Index> && type == EPT_TRIANGLES && stride == 3 * sizeof(Index) && offset == 0 &&
        first < end)
    {
        std::memcpy(out, source + 3 * first, size_t{end - first} * stride);
        return out + 3 * (end - first);
    }

    const auto lookup = [source](uint32_t place) -> uint32_t { return source[place]; };
    STriangleWriter<Index, decltype(lookup)> write{out, stride, offset, lookup};
    unpack(type, first, end, write, [&write](uint32_t t, uint32_t firstTriangle) {
        // `indices` starts at primitive `first`, so places are relative, but the winding depends
        // on the absolute number. With `first` and `t` both 3, `k` is 0 and `odd` is 1, giving
        // places 1, 0, 2, which are strip indices 4, 3, 5.
        const uint32_t k = t - firstTriangle;
        const uint32_t odd = t % 2;
        write(k + odd, k + 1 - odd, k + 2);
    });
    return write.out;
}

}  // namespace

template <class Index>
Index* unpackTriangles(E_PRIMITIVE_TYPE type, uint32_t first, uint32_t end, E_INDEX_TYPE indexType, const void* indices,
                       Index* out, uint32_t stride, int32_t offset)
{
    switch (indexType)
    {
    case E_INDEX_TYPE::U8: return unpackIndexed<uint8_t>(type, first, end, indices, out, stride, offset);
    case E_INDEX_TYPE::U16: return unpackIndexed<uint16_t>(type, first, end, indices, out, stride, offset);
    case E_INDEX_TYPE::U32: return unpackIndexed<uint32_t>(type, first, end, indices, out, stride, offset);
    default: return out;
    }
}

template <class Index>
Index* unpackTriangles(E_PRIMITIVE_TYPE type, uint32_t first, uint32_t end, Index* out, uint32_t stride, int32_t offset)
{
    if (type == EPT_QUADS)
        return out;
    const auto identity = [](uint32_t place) { return place; };
    STriangleWriter<Index, decltype(identity)> write{out, stride, offset, identity};
    unpack(type, first, end, write, [&write](uint32_t t, uint32_t) {
        const uint32_t odd = t % 2;
        // Places are vertex numbers here, so triangle 3 is 3, 5, 4: the same winding as the
        // indexed rule's 4, 3, 5.
        write(t, t + 1 + odd, t + 2 - odd);
    });
    return write.out;
}

template uint16_t* unpackTriangles(E_PRIMITIVE_TYPE, uint32_t, uint32_t, E_INDEX_TYPE, const void*, uint16_t*, uint32_t,
                                   int32_t);
template uint32_t* unpackTriangles(E_PRIMITIVE_TYPE, uint32_t, uint32_t, E_INDEX_TYPE, const void*, uint32_t*, uint32_t,
                                   int32_t);
template uint16_t* unpackTriangles(E_PRIMITIVE_TYPE, uint32_t, uint32_t, uint16_t*, uint32_t, int32_t);
template uint32_t* unpackTriangles(E_PRIMITIVE_TYPE, uint32_t, uint32_t, uint32_t*, uint32_t, int32_t);

uint32_t getTriangleCount(E_PRIMITIVE_TYPE type, uint32_t primitiveCount)
{
    // Relies on the enumeration's order: points and lines before the strip, quad kinds from
    // `EPT_QUAD_STRIP` on.
    if (type < EPT_TRIANGLE_STRIP)
        return 0;
    return type >= EPT_QUAD_STRIP ? 2 * primitiveCount : primitiveCount;
}

}  // namespace ombrel::video
