#pragma once

#include "Race/RaceMath.h"
#include "ombrel/core/quaternion.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace ombrel::scene
{
class ISceneNode;
}

namespace RacerFlag
{
inline constexpr uint32_t Headlights = 1u << 0;
inline constexpr uint32_t Braking = 1u << 1;
inline constexpr uint32_t Reversing = 1u << 2;
inline constexpr uint32_t ModelsLoaded = 1u << 3;
}  // namespace RacerFlag

/// The root of RacerBase, LogicCar and RaceCar: what a racer needs without physics or race rules.
class RacerBase
{
public:
    /// The racer id of a copy of a car that is made only to be shown.
    static constexpr int kShowcaseRacerId = 99;

    RacerBase(const RacerBase&) = delete;
    RacerBase& operator=(const RacerBase&) = delete;
    virtual ~RacerBase();

    virtual void LoadModels(int carIndex, int carId);
    /// Turns the wheels; a negative time turns them back.
    virtual void Update(int dtMs);

    /// Sides: 0 front, 1 the -x side, 2 rear, 3 the +x side.
    virtual void SetSideDamage(int side, float value) = 0;
    virtual float GetSideDamage(int side) const = 0;

    virtual bool IsActive() const { return true; }
    virtual bool IsRemoved() const { return false; }

    int GetRacerId() const { return m_racerId; }
    void SetRacerId(int racerId) { m_racerId = racerId; }
    int GetCarIndex() const { return m_carIndex; }
    int GetCarId() const { return m_carId; }
    int GetLodLevel() const { return m_lodLevel; }
    /// -1 hides the car; see `RaceCar::ChooseLevelOfDetail`.
    void SetLodLevel(int level) { m_lodLevel = level; }
    bool HasRacerFlag(uint32_t flag) const { return (m_racerFlags & flag) != 0; }
    void SetRacerFlag(uint32_t flag, bool on) { m_racerFlags = on ? m_racerFlags | flag : m_racerFlags & ~flag; }
    /// Of the front wheels about their axles, within one turn either way. rad
    float GetWheelAngleFront() const { return m_wheelAngleA; }
    /// The wheels stand still until the physics turns them again.
    void StopWheelSpin() { m_wheelRateA = m_wheelRateB = 0.0f; }
    bool IsVisible() const { return m_visible; }
    void SetKeepHidden(bool hidden) { m_keepHidden = hidden; }

    /// Null until the models are loaded.
    ombrel::scene::ISceneNode* GetRootNode() const { return m_rootNode.get(); }
    const vector3df& GetNodePosition() const { return m_nodePosition; }
    const ombrel::core::quaternion& GetNodeRotation() const { return m_nodeRotation; }

protected:
    RacerBase(int racerId, int carIndex, int carId);

    /// Hands the cached position and rotation to the root node, when there is one.
    void PushNodeTransform();
    void SetRootNodeVisible(bool visible);

    vector3df m_nodePosition;
    ombrel::core::quaternion m_nodeRotation;
    bool m_keepHidden = false;  ///< The update of the parts' visibility leaves the root node hidden.
    bool m_noShadow = false;
    boost::intrusive_ptr<ombrel::scene::ISceneNode> m_rootNode;

    float m_steerAngleNegated = 0.0f;
    float m_wheelRateA = 0.0f;   ///< rad/s, front wheels
    float m_wheelRateB = 0.0f;   ///< rad/s, rear wheels
    float m_wheelAngleA = 0.0f;  ///< Within one turn either way.
    float m_wheelAngleB = 0.0f;

    int m_racerId = 0;   ///< The racer's number in its scene; 0 is normally the player.
    int m_carIndex = 0;  ///< The row in the car manager's table.
    int m_carId = 0;
    int m_lodLevel = -1;
    uint32_t m_racerFlags = 0;  ///< RacerFlag bits.
    bool m_visible = true;      ///< Drawn in this frame.
};
