#pragma once

#include "Data/GameEnums.h"
#include "Race/RaceMath.h"
#include "host/Input.h"
#include "ombrel/core/quaternion.h"

#include <array>
#include <optional>
#include <span>

class GameObject;
class IRewindable;
class PhysicCar;
class RaceCarBase;
class RaceSounds;
struct OpponentTuning;
struct RaceDifficulty;

/// The device's motion sensors, as the tilt steering reads them.
struct MotionReading
{
    bool hasAngle = true;    ///< Device motion is on, so `angle` is measured; else it follows from `acceleration`.
    float angle = 0.0f;      ///< The second motion filter's zx angle; in orientation 4, positive to the right.
    vector3df acceleration;  ///< Of the second motion filter when `hasAngle`, else of the first.
    int orientation = 4;     ///< The game's orientation code; 3 and 4 are the two landscapes.
};

/// Where a grid slot's node stands in the world.
struct GridPlacement
{
    vector3df position;
    ombrel::core::quaternion rotation;  ///< As for a forward race.
};

enum class ContactKind : int
{
    Car = 0,
    Wall = 1,
};

/// Everything that cars, their drivers and the track collision need from the game above them.
///
/// The game installs its own with Install(). The answers given here are those of a world without a game: no keys, no
/// player, no sound and no race under way.
class RaceServices
{
public:
    virtual ~RaceServices() = default;

    static RaceServices& Get();
    /// `services` must live until it is replaced; null brings the plain ones back.
    static void Install(RaceServices* services);

    /// Null when there is none.
    virtual PhysicCar* GetLocalPlayer() const { return nullptr; }
    /// The same as a racer.
    RaceCarBase* GetLocalRacer() const;
    /// The current scene's cars, by racer index.
    virtual std::span<RaceCarBase* const> GetRacers() const { return {}; }
    /// Nothing when the current scene has no node for the slot.
    virtual std::optional<GridPlacement> GetGridPlacement(int /*slot*/) const { return std::nullopt; }
    /// Among the current scene's objects; null when there is none.
    virtual GameObject* FindGameObject(int /*instanceId*/) const { return nullptr; }
    virtual RaceSounds& GetSounds() const;

    virtual RaceType GetRaceType() const { return RaceType::Standard; }
    virtual int GetLapCount() const { return 3; }
    /// The lap times in ms that earn grades 1, 2 and 3.
    virtual std::array<uint32_t, 3> GetTargetTimes() const { return {}; }
    /// False on a track where the cars start already on their first lap.
    virtual bool HasStartLine() const { return true; }
    virtual const OpponentTuning& GetOpponentTuning() const;
    /// Set by the player's car for the computer drivers of the race; a world without a game keeps its tuning.
    virtual void SetRaceDifficulty(const RaceDifficulty& /*difficulty*/) {}

    virtual bool IsPaused() const { return false; }
    /// The racing phase is current and the race clock runs.
    virtual bool IsRaceRunning() const { return false; }
    /// The start countdown runs, and the intro before it is over.
    virtual bool IsCountdownRunning() const { return false; }
    /// From the spawning of the cars to the end of the countdown; contacts do no damage meanwhile.
    virtual bool IsCountdownActive() const { return false; }
    /// From the spawning of the cars until they are handed their control types.
    virtual bool IsPreRace() const { return false; }

    virtual bool IsMultiplayerActive() const { return false; }
    virtual bool IsMultiplayerConnected() const { return false; }
    /// This device's slot in a local multiplayer game.
    virtual int GetLocalPlayerSlot() const { return 0; }

    virtual bool IsKeyDown(host::PhoneKey /*key*/) const { return false; }
    virtual MotionReading GetMotion() const { return {}; }
    /// The device family, which decides how far the device is tilted for full lock.
    virtual int GetDeviceClass() const { return 0; }

    /// Lets the camera answer a knock against the local player's car.
    virtual void OnPlayerContact(const vector3df& /*impulse*/, ContactKind /*kind*/, float /*angleDegrees*/) {}
    /// Asks the HUD to show the controls of the present scheme.
    virtual void RequestControlSchemeRefresh() {}

    /// Makes the video driver let go of what deleted models used.
    virtual void FlushVideoDriver() {}

    // For the physics world's debug view.
    virtual bool IsBoxVisible(const aabbox3df& /*box*/) const { return false; }
    virtual void DebugDrawLine(const line3df& /*line*/, uint32_t /*colour*/) {}
    virtual void DebugDrawTriangle(const triangle3df& /*triangle*/, uint32_t /*colour*/) {}
};
