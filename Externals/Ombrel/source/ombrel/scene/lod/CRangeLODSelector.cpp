/*
 * Chooses a level by the eye's distance to a box, against rising thresholds, and derives selectors
 * for a subset of the levels.
 */
#include "ombrel/scene/lod/CRangeLODSelector.h"

#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <algorithm>
#include <numeric>

namespace ombrel::scene
{

int CRangeLODSelector::select(const CCameraSceneNode* camera, const core::aabbox3df& box, int currentLevel,
                              float cullDistance) const
{
    // Without a camera the box counts as farthest away. An eye inside the box is its own closest
    // point, at distance 0.
    float distance = core::kFloatMax;
    if (camera)
    {
        const core::vector3df eye = camera->getWorldPosition();
        distance = eye.getDistance(box.getClosestPoint(eye));
    }

    const int coarsest = getLevelCount() - 1;
    // A negative cull distance, such as the default, turns this test off.
    if (cullDistance >= 0.0f && distance >= cullDistance)
        return coarsest;
    for (int level = 0; level < coarsest; ++level)
        if (m_thresholds[level] > (level > currentLevel ? distance + m_hysteresis[level] : distance))
            return level;
    return coarsest;
}

boost::intrusive_ptr<ILODSelector> CRangeLODSelector::createSubset(uint32_t mask, bool takeLeading) const
{
    // Each level after the first that is kept begins at the threshold before it.
    std::vector<size_t> kept = getMaskedIndices(mask, m_thresholds.size() + 1);
    // The first kept level starts at distance 0 and needs no threshold. Of thresholds 10, 50 and
    // 100, levels 0, 2 and 3 keep 50 and 100. The indices ascend, so those left are at least 1 and
    // can be decremented.
    if (!kept.empty())
        kept.erase(kept.begin());
    for (size_t& level : kept)
        --level;
    if (takeLeading)
        std::iota(kept.begin(), kept.end(), 0);

    const auto isUsable = [this](size_t i) { return m_thresholds[i] > 0.0f && m_thresholds[i] > m_hysteresis[i]; };
    const auto subset = makeCounted<CRangeLODSelector>();
    // One unusable threshold leaves the whole subset empty, with a single level.
    if (std::all_of(kept.begin(), kept.end(), isUsable))
        subset->copyThresholds(*this, kept);
    return subset;
}

}  // namespace ombrel::scene
