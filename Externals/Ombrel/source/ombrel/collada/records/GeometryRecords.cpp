/*
 * Checks geometries, controllers and skins, and turns a group's stored codes into the video types
 * that drawing needs. A geometry is checked in two steps: SGeometry covers the link to its block,
 * and SGeometryData covers the block's contents, where each group is tested against the source
 * arrays and the sizes of the vertex and index blocks. The getters of a group test nothing
 * themselves and rely on these checks.
 */
#include "ombrel/collada/records/GeometryRecords.h"

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{
namespace
{

constexpr video::E_PRIMITIVE_TYPE kPrimitiveTypes[] = {video::EPT_TRIANGLES, video::EPT_TRIANGLE_STRIP,
                                                       video::EPT_LINES, video::EPT_LINE_STRIP, video::EPT_LINE_LOOP};
constexpr uint32_t kMaxComponentCount = 4;
constexpr uint32_t kMaxLevelCount = 256;

bool validateSource(CRecordChecker& check, const SGeometryData& data, const SPrimitiveGroup& group, unsigned source)
{
    // These arrays store no length, so each must reach at least as far as this source's entry.
    for (const Rel<uint32_t>* table : {&data.strides, &data.offsets, &data.componentTypes, &data.componentCounts})
        if (!check.array(*table, source + 1))
            return false;
    if (data.quantizations &&
        !(check.array(data.quantizations, source + 1) && check.optional(data.quantizations[source])))
        return false;

    const uint32_t type = data.componentTypes[source];
    const uint32_t count = data.componentCounts[source];
    if (!check.require(type <= video::EVCT_FLOAT && count >= 1 && count <= kMaxComponentCount,
                       "a vertex source has an unknown format"))
        return false;

    const uint32_t componentSize = video::getComponentSize(static_cast<video::E_VERTEX_COMPONENT_TYPE>(type));
    const uint64_t stride = data.strides[source];
    const uint64_t offset = data.offsets[source];
    const uint32_t valueSize = componentSize * count;
    // The last vertex needs only its value, not a whole stride: three floats at offset 12 with
    // stride 20 and `lastVertex` 99 need 12 + 20 * 99 + 12 = 2004 bytes.
    return check.require(stride >= valueSize && stride <= UINT16_MAX && stride % componentSize == 0 &&
                             offset % componentSize == 0,
                         "a vertex source has an impossible layout") &&
           check.require(offset + stride * group.lastVertex + valueSize <= data.vertexBlock.size,
                         "vertices lie outside their block");
}

bool validateGroup(CRecordChecker& check, const SGeometryData& data, const SPrimitiveGroup& group)
{
    // No early return is needed after these rules, since the checker keeps the first fault and
    // `ok()` reports it at the end.
    check.require(group.primitiveCode < std::size(kPrimitiveTypes), "a group has an unknown primitive type");
    check.require(group.positionSource >= 0 && group.firstVertex <= group.lastVertex, "a group has no vertices");
    check.require(uint64_t(group.indexCount) * video::getIndexSize(group.getIndexType()) <= group.indexBlock.size,
                  "indices lie outside their block");
    for (const int8_t source : group.getSources())
        if (source >= 0 && !validateSource(check, data, group, source))
            return false;
    return check.ok();
}

}  // namespace

bool SGeometry::validate(CRecordChecker& check) const
{
    // The block of an external geometry is not checked, so it may be followed only if
    // `isDefined()`.
    return check(id) && (!isDefined() || check(block));
}

std::array<int8_t, video::EVA_COUNT> SPrimitiveGroup::getSources() const
{
    std::array<int8_t, video::EVA_COUNT> sources;
    sources.fill(-1);
    const auto takeList = [&](const int8_t(&list)[4], unsigned firstAttribute) {
        // Entry i goes to the i-th attribute after the first, which needs the attributes of a list
        // to be numbered consecutively.
        for (unsigned i = 0; i < std::size(list) && list[i] >= 0; ++i)
            sources[firstAttribute + i] = list[i];
    };
    sources[video::EVA_POSITION] = positionSource;
    sources[video::EVA_NORMAL] = normalSource;
    sources[video::EVA_COLOR0] = colorSources[0];
    sources[video::EVA_COLOR1] = colorSources[1];
    sources[video::EVA_SKIN_WEIGHTS] = skinWeightSource;
    sources[video::EVA_SKIN_INDICES] = skinIndexSource;
    takeList(texCoordSources, video::EVA_TEXCOORD0);
    takeList(tangentSources, video::EVA_TANGENT0);
    takeList(binormalSources, video::EVA_BINORMAL0);
    return sources;
}

video::E_PRIMITIVE_TYPE SPrimitiveGroup::getPrimitiveType() const
{
    return kPrimitiveTypes[primitiveCode];
}

video::E_INDEX_TYPE SPrimitiveGroup::getIndexType() const
{
    // The count decides, not `lastVertex`, because indices start at `firstVertex`: vertices 70000
    // to 70099 still fit 16 bits, while 65536 vertices take 32.
    return getVertexCount() > UINT16_MAX ? video::E_INDEX_TYPE::U32 : video::E_INDEX_TYPE::U16;
}

bool SGeometryData::validate(CRecordChecker& check) const
{
    if (!check(groups))
        return false;
    // A group cannot check itself, as its sources are numbers into this record's arrays.
    for (const SPrimitiveGroup& group : groups)
        if (!validateGroup(check, *this, group))
            return false;
    return true;
}

bool SCurve::validate(CRecordChecker& check) const
{
    // Levels have one threshold fewer than their count, so a single level needs neither array. The
    // count is tested first, or 0 - 1 would wrap.
    return check.require(levelCount >= 1 && levelCount <= kMaxLevelCount, "a curve has an impossible level count") &&
           check.array(thresholds, levelCount - 1) && check.array(hysteresis, levelCount - 1);
}

bool SController::validate(CRecordChecker& check) const
{
    switch (kind)
    {
    case E_CONTROLLER_KIND::Skin:
    case E_CONTROLLER_KIND::Morph: return check(id, data.as<SOnDemandBlock>());
    case E_CONTROLLER_KIND::Curve: return check(id, data.as<SCurve>());
    }
    // An unknown kind is accepted, but its data stays unchecked and must not be followed.
    return check(id);
}

bool SSkinData::validate(CRecordChecker& check) const
{
    // Both per-joint arrays take their length from the names; the boxes may be missing when the
    // flag is 0.
    return check(sourceUrl, jointNames) && check.array(inverseBindMatrices, jointNames.size()) &&
           (!hasJointBoxes || check.array(jointBoxes, jointNames.size())) &&
           check.require(influenceCount <= kMaxInfluences, "a skin has too many influences");
}

}  // namespace ombrel::collada
