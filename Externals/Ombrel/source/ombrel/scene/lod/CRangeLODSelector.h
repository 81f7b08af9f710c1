#pragma once

#include "ombrel/scene/SceneNodeType.h"
#include "ombrel/scene/lod/ILODSelector.h"

namespace ombrel::scene
{

/// Selects by the distance from the camera to the nearest point of the box. The thresholds rise.
class CRangeLODSelector final : public ILODSelector
{
public:
    using ILODSelector::ILODSelector;

    int select(const CCameraSceneNode* camera, const core::aabbox3df& box, int currentLevel,
               float cullDistance = kNoCullDistance) const override;
    boost::intrusive_ptr<ILODSelector> createSubset(uint32_t mask, bool takeLeading) const override;
    uint32_t getType() const override { return makeTypeCode("rang"); }
};

}  // namespace ombrel::scene
