#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/material/CMaterial.h"

#include <boost/intrusive_ptr.hpp>

class RaceCar;

/// The beams of a car's lamps on a lit track: a small model under the car's node, tilted as the car leans away from
/// upright and shown only near the camera. Its meshes go to the car list, since the model itself never registers.
class CarSpotlights : public ombrel::scene::ISceneNode
{
public:
    static constexpr const char* kModel = "data/Objects/Car_spotlights.bdae";
    /// The node of the model whose meshes are the beams.
    static constexpr const char* kBeamNode = "Car_spotlights";
    /// Beyond this distance between camera and car the beams are hidden. m
    static constexpr float kVisibleDistance = 200.0f;
    /// Share of the remaining lean that the tilt takes on at each update.
    static constexpr float kTiltSmoothing = 0.05f;
    /// Radians of beam turn for each unit of tilt.
    static constexpr float kTurnPerTilt = -5.0f;
    /// The render list of the car's own parts.
    static constexpr int32_t kRenderList = 12;

    explicit CarSpotlights(RaceCar& car);
    ~CarSpotlights() override;

    /// Follows the car's lean and shows the beams while the camera is near; once a frame.
    void Update();

    /// The node itself is the one part, so that the culler asks it to register.
    void getCullingData(ombrel::scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    const ombrel::core::aabbox3df& getBoundingBox() const override;
    ombrel::scene::SceneNodePtr clone() const override { return nullptr; }

    float GetTilt() const { return m_tilt; }
    bool HasModel() const { return m_model != nullptr; }
    const boost::intrusive_ptr<ombrel::video::CMaterial>& GetSpotMaterial() const { return m_spotMaterial; }

private:
    float m_tilt = 0.0f;  ///< smoothed lean; 0 upright
    RaceCar& m_car;
    ombrel::scene::SceneNodePtr m_model;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_spotMaterial;
    ombrel::core::aabbox3df m_box;
};
