#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/material/CMaterial.h"

class RaceCar;

/// The shadow of a race car: a node under the car's root that holds the car's "_shadow.bdae" model, whose plane is
/// shaded from an atlas of footprints by the direction of the light around the car.
class CarShadow : public ombrel::scene::ISceneNode
{
public:
    /// The light when the scene has none. m
    static constexpr float kDefaultLight[3] = {80000.0f, 5000.0f, 80000.0f};

    /// Loads the car's shadow model, or the shared one when the car has none.
    explicit CarShadow(RaceCar& car);
    ~CarShadow() override;

    const ombrel::core::aabbox3df& getBoundingBox() const override;
    ombrel::scene::SceneNodePtr clone() const override { return nullptr; }
    /// The shadow's one material, which takes all its parameters.
    boost::intrusive_ptr<ombrel::video::CMaterial> getMaterial(uint32_t index) const override;
    uint32_t getMaterialCount() const override { return m_material ? 1 : 0; }

    /// Follows the car's detail, place and view; once a frame.
    void Update();
    /// Writes the atlas frames of the light's direction; only those that changed unless forced.
    void UpdateShadowUV(bool force);
    void SetDiffuseFactor(const ombrel::core::vector3df& colour);
    bool HasModel() const { return m_shadowModel != nullptr; }

    /// The atlas frame of a step of the light around the car, 0 to 126.
    struct Frame
    {
        ombrel::core::vector2df uv;
        int channel = 0;
        bool asItIs = true;  ///< False for the mirrored half of the turn.
    };
    static Frame GetFrame(int step);

private:
    void ChoosePlane();

    RaceCar& m_car;
    ombrel::scene::SceneNodePtr m_shadowModel;
    ombrel::scene::SceneNodePtr m_shadowPlane;
    ombrel::scene::SceneNodePtr m_simpleShadowPlane;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;
    int m_carLod = -1;
    float m_groundOffset = 0.0f;        ///< m below the car's origin
    float m_visibleHeightRange = 7.0f;  ///< m of height between car and camera within which an opponent's shows
    bool m_lowEndShaders = false;
    bool m_useChannelFilters = false;  ///< choose a frame's channel by a filter vector, not by its number
    int m_lastFrame = 1000;            ///< Written last, so that equal frames are not written again; 1000 for none.
    float m_lastFactor = 2.0f;         ///< 2 for none
    ombrel::core::aabbox3df m_box;
};
