/*
 * Defines the orders in which render lists are sorted: lights by layer and distance, solid entries
 * by layer and material, transparent ones by layer, distance and material. Distances are worked
 * out once, in the constructors, so that comparisons stay cheap and do not change during a sort.
 * Each comparison runs from the most important criterion to the least and goes on only while there
 * is a tie. Materials are compared through a packed 64-bit key, with slower comparisons kept for
 * equal keys.
 */
#include "ombrel/scene/RenderListEntries.h"

#include "ombrel/video/material/CMaterial.h"

#include <cmath>
#include <functional>

namespace ombrel::scene
{
namespace
{

/// The shader, the textures, the render state and the other values, 16 bits each.
uint64_t getSortKey(const video::CMaterial& material)
{
    // The upper halves of both hashes go above the lower halves: a state of 0xAAAABBBB and values
    // of 0xCCCCDDDD give 0xAAAACCCCBBBBDDDD.
    const uint8_t technique = material.getTechnique();
    const uint64_t state = material.getRenderStateHash(technique);
    const uint64_t values = material.getShaderKey(technique);
    return (state >> 16) << 48 | (values >> 16) << 32 | (state & 0xFFFF) << 16 | (values & 0xFFFF);
}

unsigned getPassCount(const video::CMaterial& material)
{
    return material.getRenderer()->getPassCount(material.getTechnique());
}

/// Entries without a material come first, and among themselves by node.
bool isLessWithoutMaterial(const SDefaultNodeEntry& a, const SDefaultNodeEntry& b)
{
    // Called only when at least one material is null, so equal pointers mean that both are.
    // std::less orders unrelated pointers reliably, which a plain < does not promise.
    return a.material == b.material ? std::less<>()(a.node, b.node) : !a.material;
}

uint32_t getDataKey(const SUnsortedNodeEntry& entry)
{
    return entry.node->getRenderDataSortKey(entry.data);
}

/// Sorting needs a total order, which a NaN would break.
template <class T>
T makeSortable(T distance)
{
    return std::isnan(distance) ? 0 : distance;
}

}  // namespace

bool SRenderDataSortNodeEntry::operator<(const SRenderDataSortNodeEntry& other) const
{
    return static_cast<uint32_t>(data) < static_cast<uint32_t>(other.data);
}

SDrawLayerDistanceNodeEntry::SDrawLayerDistanceNodeEntry(ISceneNode& light, int32_t entryData,
                                                         const core::vector3df& cameraPosition)
    : SUnsortedNodeEntry{&light, entryData}
{
    const core::vector3d<double> offset(light.getWorldPosition() - cameraPosition);
    const core::aabbox3df& box = light.getBoundingBox();
    const core::vector3d<double> diagonal(box.isEmpty() ? core::vector3df() : box.getSize());
    // Of two lights 10 units away, one with a box of 2 x 2 x 2 gets 100 - 12 / 2 = 94 and one of 4
    // x 4 x 4 gets 100 - 48 / 2 = 76, so the larger one comes first. An empty box counts as having
    // no size.
    distance = makeSortable(offset.getLengthSquared() - diagonal.getLengthSquared() / 2);
}

bool SDrawLayerDistanceNodeEntry::operator<(const SDrawLayerDistanceNodeEntry& other) const
{
    return std::pair(node->getRenderingLayer(), distance) < std::pair(other.node->getRenderingLayer(), other.distance);
}

bool SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
    if (layer != other.layer)
        return layer > other.layer;
    if (!material || !other.material)
        return isLessWithoutMaterial(*this, other);
    // Different materials may share a key; they then count as equal here and the render data
    // decides.
    if (material != other.material)
        if (const uint64_t key = getSortKey(*material), otherKey = getSortKey(*other.material); key != otherKey)
            return key < otherKey;
    return getDataKey(*this) < getDataKey(other);
}

STransparentNodeEntry::STransparentNodeEntry(const SDefaultNodeEntry& entry, const core::vector3df& cameraPosition,
                                             const core::vector3df* point)
    : SDefaultNodeEntry(entry)
{
    const core::vector3df position = point ? *point : node->getWorldPosition();
    // The offset is added to a square: at distance 4, an offset of 9 gives 16 + 9 = 25, which
    // sorts as if the node were 5 away.
    distance = makeSortable(position.getDistanceSquared(cameraPosition) + node->getCameraOffset());
}

bool STransparentNodeEntry::operator<(const STransparentNodeEntry& other) const
{
    if (layer != other.layer)
        return layer > other.layer;
    if (distance != other.distance)
        return distance > other.distance;
    if (!material || !other.material)
        return isLessWithoutMaterial(*this, other);
    // Separate material objects with equal parameters are treated as one, so their entries are
    // ordered by render data.
    if (material != other.material && !CompareMaterialParameters(*material, material->getTechnique(), *other.material,
                                                                 other.material->getTechnique()))
        return MaterialLess(*material, *other.material);
    return std::pair(getDataKey(*this), data) < std::pair(getDataKey(other), other.data);
}

bool MaterialLess(const video::CMaterial& a, const video::CMaterial& b)
{
    const auto keyA = std::pair(getSortKey(a), getPassCount(a));
    const auto keyB = std::pair(getSortKey(b), getPassCount(b));
    // lessThan() is reached only when the keys and the pass counts agree, so one pass count serves
    // both materials.
    return keyA != keyB ? keyA < keyB : a.lessThan(a.getTechnique(), keyA.second, b, b.getTechnique());
}

}  // namespace ombrel::scene
