#pragma once

#include "Render/Nameplates/LEDDisplayNode.h"
#include "ombrel/scene/nodes/CBillboardSceneNode.h"

#include <memory>

/// A name-plate picture on a quad that faces the camera, with, on the opponent's plate, a counter of the gap to it.
class NameplateNode : public ombrel::scene::CBillboardSceneNode
{
public:
    static constexpr const char* kCounterTexture = "counter_red.NOPVR.tga";
    static constexpr uint32_t kGlyphCount = 14;
    static constexpr uint32_t kCellCount = 8;
    static constexpr uint32_t kMinusGlyph = 10;
    static constexpr uint32_t kDefaultUnitGlyph = 11;
    static constexpr uint32_t kOtherUnitGlyph = 12;
    static constexpr uint32_t kBlankGlyph = 13;
    /// A plate this far above the camera is not drawn in a race. m
    static constexpr float kMaxHeightAboveCamera = 15.0f;

    NameplateNode(ombrel::video::IVideoDriver& driver, ombrel::scene::ISceneNode* parent,
                  const ombrel::core::vector3df& position, const ombrel::core::dimension2df& size,
                  ombrel::video::SColor first, ombrel::video::SColor second, int32_t renderLayer, bool withCounter);
    ~NameplateNode() override;

    void setSize(const ombrel::core::dimension2df& size) override;
    /// Shows the gap, in metres, or in feet when the player does not use the default units; `distance` scales the
    /// counter.
    void SetCounterValue(int value, int distance);
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t data) override;

    LEDDisplayNode* GetCounter() const { return m_counter.get(); }

private:
    int32_t m_renderLayer;
    std::unique_ptr<LEDDisplayNode> m_counter;
    int32_t m_counterValue = 0;
    int32_t m_counterDistance = 0;
    int32_t m_counterUnits = 1;
};
