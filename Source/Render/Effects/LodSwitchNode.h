#pragma once

#include "ombrel/scene/INodeRegisterer.h"
#include "ombrel/scene/ISceneNode.h"

#include <cstdint>
#include <vector>

namespace ombrel::scene
{
struct SViewFrustum;
}

/// Holds the two detail levels of scenery: children named "lod_0" (near) and "lod_1" (far). Each pass draws, of
/// every child in view, only those whose level fits their distance to the camera.
class LodSwitchNode : public ombrel::scene::ISceneNode
{
public:
    /// Camera distance at which the near level gives way to the far one. m
    static constexpr float kSwitchDistance = 500.0f;
    /// The entries go to the list that their material chooses.
    static constexpr ombrel::scene::E_RENDER_LIST kRenderList = ombrel::scene::ERL_AUTOMATIC;

    LodSwitchNode();
    ~LodSwitchNode() override;

    /// Adopts a child whose name holds "lod_0" or "lod_1"; any other is ignored. On low-end settings the near level
    /// is dropped and the far one drawn at every distance.
    void AddLodChild(const ombrel::scene::SceneNodePtr& child);

    bool onRegisterSceneNodeInternal(uint32_t part) override;
    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_box; }
    void getCullingData(ombrel::scene::ICullingDataConsumer& consumer) override;
    ombrel::scene::SceneNodeType getType() const override { return ombrel::scene::ESNT_ANY; }
    ombrel::scene::SceneNodePtr clone() const override { return nullptr; }

    /// Whether a child of the given level at that camera distance is drawn.
    static bool IsLevelDrawn(uint32_t level, float distance, bool lowEndShaders);
    /// Overlaps the view's box and lies not wholly beyond its far, left or right plane.
    static bool IsInView(const ombrel::core::aabbox3df& box, const ombrel::scene::SViewFrustum& frustum);

    const std::vector<uint32_t>& GetChildLevels() const { return m_childLevels; }

private:
    ombrel::core::aabbox3df m_box;
    int32_t m_currentLevel = -1;
    std::vector<uint32_t> m_childLevels;  ///< in child order
    bool m_lowEndShaders = false;
};
