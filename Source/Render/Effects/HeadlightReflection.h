#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/material/CMaterial.h"

#include <boost/intrusive_ptr.hpp>

class RaceCar;

/// The glow that one of a car's lamps casts on the road: a flat model just below the lamp, shown while the camera is
/// near the car.
class HeadlightReflection : public ombrel::scene::ISceneNode
{
public:
    /// Beyond this distance between car and camera the glow is hidden. m
    static constexpr float kVisibleDistance = 70.0f;
    /// How far below its lamp the glow lies. m
    static constexpr float kDropBelowLamp = 1.0f;
    static constexpr const char* kFrontModel = "data/Objects/headlights_reflection.bdae";
    static constexpr const char* kBackModel = "data/Objects/headlights_reflection_back.bdae";

    /// `lampIndex` is the car part of the lamp: 20 or 21 at the front, 22 or 23 at the back.
    HeadlightReflection(RaceCar& car, int lampIndex);
    ~HeadlightReflection() override;

    /// Follows the lamp and shows the glow while the camera is near; once a frame.
    void Update();

    bool onRegisterSceneNodeInternal(uint32_t /*part*/) override { return true; }
    const ombrel::core::aabbox3df& getBoundingBox() const override;
    ombrel::scene::SceneNodePtr clone() const override { return nullptr; }

    static bool IsBackLamp(int lampIndex) { return lampIndex == 22 || lampIndex == 23; }
    bool HasModel() const { return m_model != nullptr; }

private:
    int m_lampIndex;
    ombrel::scene::SceneNodePtr m_model;
    RaceCar& m_car;
    boost::intrusive_ptr<ombrel::video::CMaterial> m_material;
    ombrel::core::aabbox3df m_box;
};
