#pragma once

#include "Race/Cars/LogicState.h"
#include "Race/Physics/CarState.h"
#include "Race/Physics/PhysicObject.h"
#include "Render/Car/CarBodyMotion.h"
#include "ombrel/core/quaternion.h"

#include <array>
#include <cstdint>

/// What a car looked like in one recorded frame. Rewind and replay draw the cars between two of them.
struct RaceCarFrame
{
    int32_t timeMs = 0;  ///< The game time of the frame; the recorder writes it.
    vector3df position;  ///< Of the physics body.
    float engineRpm = 0.0f;
    float frontWheelSpeed = 0.0f;  ///< m/s at the tread
    float rearWheelSpeed = 0.0f;
    int32_t gear = 0;
    float wheelSteerAngle = 0.0f;  ///< rad, as the wheels are drawn
    vector3df nodePosition;
    ombrel::core::quaternion nodeRotation;
    ombrel::core::quaternion bodyTilt;  ///< The body's pitch and roll on its springs.
};

/// One of the sixteen particle effects of a car, as far as a rewind restores it.
struct CarEffectSnapshot
{
    float amount = 0.0f;
    vector3df position;
    vector3df angles;
};

inline constexpr int kCarEffectSlotCount = 16;

/// Everything a rewind needs to carry on driving from a frame. It lives beside the frame that it was taken with.
struct RaceCarKeyFrame
{
    const RaceCarFrame* frame = nullptr;  ///< Set by the recorder; position, rpm, wheel speeds and gear come from it.
    BodyState body;                       ///< With its collision box.
    CarState carModel;
    DamageState damage;
    LogicState logic;
    CarBodyMotion bodyMotion;
    int32_t speedCap = 0;  ///< km/h, truncated towards zero
    bool finished = false;
    bool parkedAfterFinish = false;
    std::array<CarEffectSnapshot, kCarEffectSlotCount> effects{};
};
