#pragma once

#include "Race/CarSettings.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombrel
{
class CDravoDevice;
}
namespace ombrel::video
{
class ITexture;
}

class BaseScene;
class BaseState;
class PostEffects;
class RacerBase;
class SoundManager;
struct StateConfig;

/// The race that a track scene loads, as the game has set it up.
struct SceneRaceSetup
{
    /// A game set the race up. A scene without one races on plain cars, with no profile paint, no difficulty and no
    /// clock of the game's.
    bool isSet = false;
    int32_t eventId = -1;        ///< the race event's id; below 0 a race of no event (quick race, tutorial)
    int32_t opponentCount = -1;  ///< below 0 the track's default field
    int32_t gridOverride = 0;    ///< the fixed start place from 1; below 1 none
};

/// The clock and targets that a track scene gives the race it loads.
struct SceneRaceTimes
{
    int32_t raceTimeMs = 0;                  ///< the race clock's start; 0 when the race has no time limit
    std::array<int32_t, 3> targetTimesMs{};  ///< the times that earn grades 1, 2 and 3
    int32_t gridOverride = 0;                ///< the fixed start place from 1; below 1 none
};

/// The race flow's phases that the scene follows.
struct SceneRaceFlow
{
    bool introRunning = false;
    bool raceEnded = false;         ///< from the race end until the results
    bool freeCameraActive = false;  ///< the results' free camera
};

/// What the scenes need of the game around them: its device and fade, its states, the current scene and its racers,
/// the race set-up that a track scene loads and the race flow that it follows.
///
/// The answers given here are those of a world without a game. The game's own services take over once a game exists;
/// tests install their own with Install().
class SceneServices
{
public:
    virtual ~SceneServices() = default;

    static SceneServices& Get();
    /// `services` must live until it is replaced; null brings the game's own back.
    static void Install(SceneServices* services);

    // The game's device and screen.
    /// Its file system holds the scenes' archives; null when there is none.
    virtual ombrel::CDravoDevice* GetDevice() const { return nullptr; }
    /// The game's post-effects chain; null before it is built.
    virtual PostEffects* GetPostEffects() const { return nullptr; }
    /// The folder of the texture archives in the device's format: "tex_" and three letters.
    virtual std::string GetTextureFolder() const { return "tex_pvx"; }
    /// The still picture that the game fades from; null forgets it.
    virtual void SetFadeTexture(const boost::intrusive_ptr<ombrel::video::ITexture>& /*texture*/) {}
    virtual void StopTextureFade() {}

    // The game's states.
    /// The state on top of the game's stack; null when there is none.
    virtual BaseState* GetCurrentState() const { return nullptr; }
    /// Its name; empty when there is none.
    std::string_view GetCurrentStateName() const;
    /// -1 without a game.
    virtual int GetCurrentStateId() const { return -1; }
    /// -1 without a game.
    virtual int GetPreviousStateId() const { return -1; }
    /// The current state's row of the state table: its camera preset and showroom; null without a game.
    virtual const StateConfig* GetCurrentStateConfig() const { return nullptr; }

    // The current scene and its racers.
    virtual BaseScene* GetCurrentScene() const { return nullptr; }
    /// The current scene's racer `index`, -1 for the player's; null when there is none.
    virtual RacerBase* GetRacer(int /*index*/) const { return nullptr; }

    // The race that a track scene loads.
    virtual SceneRaceSetup GetRaceSetup() const { return {}; }
    virtual void SetRaceTimes(const SceneRaceTimes& /*times*/) {}
    /// The cars of the race's slots, 0 the player's.
    virtual CarSettings GetCarSettings(int /*slot*/) const { return {}; }
    virtual void SetCarSettings(int /*slot*/, const CarSettings& /*settings*/) {}
    /// The player's car in a race takes the one-level hi-res model.
    virtual bool UsesHighCarLod() const { return false; }
    /// Starts timing a load, at the engine timer's ms; 0 ends it.
    virtual void SetLoadStartTime(uint64_t /*ms*/) {}

    // The race under way.
    virtual SceneRaceFlow GetRaceFlow() const { return {}; }
    /// Moves the race flow's clock on by the frame's ms.
    virtual void AdvanceRaceClock(int /*ms*/) {}
    /// The race's clock goes back to the time that it started with.
    virtual void RestartRaceTime() {}
    /// Null when there is no game to play sounds.
    virtual SoundManager* GetSoundManager() const { return nullptr; }
};
