#pragma once

#include "ombrel/core/vector2d.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/SColor.h"

#include <array>

namespace ombrel::video
{
class CMaterial;
class CVertexStreams;
class IBuffer;
class IVideoDriver;
}  // namespace ombrel::video

/// What the sun does to the camera's lens: a glow and a streak at the sun, three ghosts along the line from the sun
/// through the centre of the view, lens dirt that the flare shader reads, and a rainbow far out toward the sun. One to
/// a scene; the scene environment dims it.
class LensEffectsNode : public ombrel::scene::ISceneNode
{
public:
    static constexpr int kQuadCount = 6;
    static constexpr int kVertexCount = 4 * kQuadCount;
    static constexpr int kIndexCount = 6 * kQuadCount;
    static constexpr int32_t kBaseLevel = 155;
    static constexpr float kSizeFactor = 0.05f;

    /// A vertex of the flare: 36 bytes.
    struct FlareVertex
    {
        ombrel::core::vector3df position;
        ombrel::core::vector2df texCoord;
        ombrel::core::vector3df normal;
        ombrel::video::SColor colour;
    };
    static_assert(sizeof(FlareVertex) == 36);

    /// The rainbow's states.
    enum RainbowState : int32_t
    {
        kRainbowShown = 0,
        kRainbowHidden = 1,
        kRainbowAppearing = 2,
        kRainbowLeaving = 3,
    };

    /// The creator attaches the node to the scene.
    LensEffectsNode(ombrel::video::IVideoDriver& driver, const ombrel::core::vector3df& sunPosition);
    ~LensEffectsNode() override;

    /// A track's sun stays where the track put it; the menus move it to the flare of the hall that they show. World
    void SetSunPosition(const ombrel::core::vector3df& position) { m_sunPosition = position; }
    const ombrel::core::vector3df& GetSunPosition() const { return m_sunPosition; }

    ombrel::scene::SceneNodeType getType() const override { return ombrel::scene::ESNT_BILLBOARD; }
    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_box; }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t value) override;

    /// Fills the four corners of a camera-facing rectangle whose size is relative to its distance from the camera.
    void BuildFlareQuad(FlareVertex* corners, ombrel::video::SColor colour, const ombrel::core::vector3df& centre,
                        float width, float height) const;

    /// 0 (none) to 1 (full), written by the scene environment.
    float dimming = 0.0f;

    int32_t GetIndexCount() const { return m_indexCount; }
    RainbowState GetRainbowState() const { return m_rainbowState; }
    const ombrel::scene::SceneNodePtr& GetRainbow() const { return m_rainbow; }
    const std::array<FlareVertex, kVertexCount>& GetVertices() const { return m_vertices; }

    /// The angle of (x, y) in degrees, by the rule that orients the rainbow.
    static double Angle2D(double x, double y);

private:
    void PlaceRainbow(const ombrel::core::vector3df& camera, const ombrel::core::vector3df& direction, float scale);
    void UpdateRainbow(const ombrel::core::vector3df& camera, bool sunInView);

    ombrel::core::aabbox3df m_box;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_flareMaterial;
    std::array<FlareVertex, kVertexCount> m_vertices{};
    std::array<uint16_t, kIndexCount> m_indices{};
    boost::intrusive_ptr<ombrel::video::CVertexStreams> m_streams;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_vertexBuffer;
    boost::intrusive_ptr<ombrel::video::IBuffer> m_indexBuffer;
    ombrel::core::vector3df m_sunPosition;
    ombrel::scene::SceneNodePtr m_rainbow;
    RainbowState m_rainbowState = kRainbowHidden;
    int32_t m_rainbowCounter = 0;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_rainbowMaterial;
    int32_t m_indexCount = 0;
};
