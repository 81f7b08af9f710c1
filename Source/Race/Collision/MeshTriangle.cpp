/*
 * Reads boxes and triangle lists from a binary stream. A list is a capacity hint followed by
 * groups, each with a surface name that applies to all of its triangles. One bad vertex or failed
 * read rejects the whole list.
 */
#include "Race/Collision/MeshTriangle.h"

#include "Data/CBinaryStream.h"

namespace
{

constexpr size_t kLeastGroupSize = 8;
// Three vertices of three 4-byte floats, plus four colour bytes.
constexpr size_t kTriangleSize = 40;
/// No track is this large, and sums and products of such coordinates stay finite.
constexpr float kMaxCoordinate = 1e6f;

bool IsPlausible(const vector3df& v)
{
    return Widened(aabbox3df(vector3df()), kMaxCoordinate).contains(v);
}

}  // namespace

std::optional<std::vector<MeshTriangle>> ReadTriangleList(CBinaryStream& stream)
{
    std::vector<MeshTriangle> triangles;
    const size_t capacityHint = static_cast<uint32_t>(stream.ReadInt());
    // The hint comes from the file, so the bytes left limit it: with 400 left, at most 10
    // triangles are reserved.
    triangles.reserve(std::min(capacityHint, stream.GetRemaining() / kTriangleSize));

    for (size_t groups = stream.ReadCount(kLeastGroupSize); groups > 0; --groups)
    {
        std::string name;
        stream.ReadString(name);
        const SurfaceType surface = SurfaceTypeFromName(name);
        for (size_t count = stream.ReadCount(kTriangleSize); count > 0; --count)
        {
            MeshTriangle& triangle = triangles.emplace_back();
            auto& [a, b, c] = triangle.vertices;
            stream.Read(a, b, c, triangle.colour);
            triangle.surface = surface;
            if (!IsPlausible(a) || !IsPlausible(b) || !IsPlausible(c))
                return std::nullopt;
        }
    }
    if (stream.HasFailed())
        return std::nullopt;
    return triangles;
}

aabbox3df ReadBox(CBinaryStream& stream)
{
    aabbox3df box;
    stream.Read(box.Min, box.Max);
    return box;
}
