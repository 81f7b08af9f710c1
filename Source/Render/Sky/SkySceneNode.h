#pragma once

#include "ombrel/scene/ISceneNode.h"

#include <string>

namespace ombrel::video
{
class CMaterial;
}

/// The track's sky: draws the meshes of a sky model itself, with the sky material's weather technique in the
/// reflection view, and lets the scene environment blend it toward bad weather. One to a scene.
class SkySceneNode : public ombrel::scene::ISceneNode
{
public:
    static constexpr ombrel::scene::SceneNodeType kType = ombrel::scene::ESNT_SKY_BOX;  ///< "sky_"
    static constexpr uint8_t kWeatherTechnique = 14;
    /// The registration argument with which the reflection view asks for the weather technique.
    static constexpr uint32_t kWeatherRegistration = 1;

    /// Loads the model; the creator attaches the node to the scene.
    explicit SkySceneNode(const std::string& modelFile);
    ~SkySceneNode() override;

    /// Sets the sky material's "weatherFactor".
    virtual void SetWeatherFactor(float factor);
    /// Shows every part of the model again.
    void ShowAllParts();

    ombrel::scene::SceneNodeType getType() const override { return kType; }
    /// Empty, so that the sky is never culled by its box.
    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_box; }
    /// Registers the node itself, never the model's nodes.
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t value) override;

    const boost::intrusive_ptr<ombrel::video::CMaterial>& GetMaterial() const { return m_material; }
    const ombrel::scene::SceneNodePtr& GetModel() const { return m_model; }

private:
    static constexpr int32_t kDrawValue = 1;
    static constexpr int32_t kWeatherDrawValue = 4;

    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;  ///< material 0 of the last part with a mesh
    uint8_t m_baseTechnique = 0;
    uint8_t m_weatherTechnique = kWeatherTechnique;
    ombrel::core::aabbox3df m_box;
    ombrel::scene::SceneNodePtr m_model;
};
