#pragma once

#include "ombrel/scene/SceneNodeType.h"
#include "ombrel/scene/lod/ILODSelector.h"

namespace ombrel::scene
{

/// Selects by the box's area on the screen, of which the whole has the area 4. The thresholds fall.
class CProjectedAreaLODSelector final : public ILODSelector
{
public:
    using ILODSelector::ILODSelector;

    /// -1 when the camera is inside the box.
    static float getProjectedArea(const CCameraSceneNode& camera, const core::aabbox3df& box);

    int select(const CCameraSceneNode* camera, const core::aabbox3df& box, int currentLevel,
               float cullDistance = kNoCullDistance) const override;
    boost::intrusive_ptr<ILODSelector> createSubset(uint32_t mask, bool takeLeading) const override;
    uint32_t getType() const override { return makeTypeCode("proj"); }
};

}  // namespace ombrel::scene
