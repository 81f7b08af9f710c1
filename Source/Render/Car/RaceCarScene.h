#pragma once

#include "Race/RaceMath.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <optional>
#include <string>
#include <string_view>

namespace ombrel
{
class IDevice;
}
namespace ombrel::scene
{
class CSceneManager;
class ISceneNode;
}  // namespace ombrel::scene
namespace ombrel::video
{
class IVideoDriver;
}
class Trail;

/// What a race car asks of the race scene that built it. The track scene answers; a car in a menu has none.
/// The answers given here are those of a scene without a camera, lights or sun.
class RaceCarScene
{
public:
    virtual ~RaceCarScene() = default;

    /// The camera's node; null while the scene has no camera, and the cars then keep their level of detail.
    virtual const ombrel::scene::ISceneNode* GetCameraNode() const { return nullptr; }
    virtual int GetCameraMode() const { return 0; }
    /// Whether the camera sees any of the box, which is in world space.
    virtual bool IsBoxVisible(const aabbox3df& /*box*/) const { return true; }
    /// The scene's cars light each other: they carry spotlights and markers.
    virtual bool UsesCarLights() const { return false; }
    /// The track's weather is rain, on whose wet road the lamps of cars that carry spotlights reflect.
    virtual bool AllowsHeadlightReflections() const { return false; }
    /// Of the "_sun" node, in the world.
    virtual std::optional<vector3df> GetSunPosition() const { return std::nullopt; }
    /// Where the cars lay their skid marks; null for none.
    virtual Trail* GetSkidMarkTrail() const { return nullptr; }
    /// The base name of the track's files.
    virtual std::string GetTrackKey() const { return {}; }
};

/// Where a camera node stands: the centre of its world box when it goes by its box, else its translation.
vector3df GetCameraNodePosition(const ombrel::scene::ISceneNode& node);

/// The light of the scene that the cars take into their materials.
struct CarEnvironment
{
    float weatherReflection = 0.0f;  ///< This and the next two: how wet the scene is, 0 when dry.
    float weatherDiffuse = 0.0f;
    float weatherSpecular = 0.0f;
    vector3df shadowColour{0.08f, 0.08f, 0.1f};
    float reflectionZone[2] = {0.0f, 0.65f};
    vector3df skyReflection;
    bool overrides = false;  ///< The zone and sky above replace the cars' own.
};

/// What the cars ask of the game as a whole. Unless a test installs its own with Install(), the running game answers;
/// the answers given here are those of a game with no states, no race and no cameras.
class RaceCarGame
{
public:
    /// The race-running game state.
    static constexpr int kRaceRunningState = 34;

    virtual ~RaceCarGame() = default;

    static RaceCarGame& Get();
    /// `game` must live until it is replaced; null brings the game's back.
    static void Install(RaceCarGame* game);

    /// Null without a device; cars are then built without models.
    virtual ombrel::IDevice* GetDevice() const { return nullptr; }
    virtual ombrel::scene::CSceneManager* GetSceneManager() const;
    ombrel::video::IVideoDriver* GetVideoDriver() const;

    /// The game's clock, in ms.
    virtual uint64_t GetMilliseconds() const;
    virtual CarEnvironment GetEnvironment() const { return {}; }

    virtual std::string_view GetCurrentStateName() const { return {}; }
    virtual int GetCurrentStateId() const { return -1; }
    /// The grid intro and the countdown run.
    virtual bool IsPreRaceFlag() const { return false; }
    /// The race is over, until the debrief.
    virtual bool IsPostRaceFlag() const { return false; }
    /// The grid intro itself runs.
    virtual bool IsIntroFlag() const { return false; }
    /// The race flow holds damage off around starts and restarts.
    virtual bool IsDamageSuppressed() const { return false; }
    /// Index into the track list; -1 for none.
    virtual int GetSelectedTrackIndex() const { return -1; }
    /// The current showroom shows its second mode.
    virtual bool IsSecondShowroomMode() const { return false; }
    /// The scene manager's cockpit view is on.
    virtual bool IsCockpitViewOn() const { return false; }
    /// Switches the scene manager's render passes to the cockpit view or back.
    virtual void SetCockpitView(bool /*on*/) {}
    /// Beyond this a car out of the camera's view is not drawn, even in the cockpit view. m
    virtual float GetCarViewDistance() const { return 200.0f; }
    /// The whole game's current camera, for the menus and for the listener; null for none.
    virtual const ombrel::scene::ISceneNode* GetCurrentCameraNode() const { return nullptr; }
    virtual int GetCurrentCameraMode() const { return 0; }

    /// The live reflection that car paint samples; null when it is not drawn.
    virtual ombrel::video::TexturePtr GetReflectionTexture() const { return nullptr; }
    /// The reflection in the cockpit's mirrors; null when it is not drawn.
    virtual ombrel::video::TexturePtr GetMirrorTexture() const { return nullptr; }
    virtual bool AreReflectionsEnabled() const { return true; }
    /// The weather effects run.
    virtual bool IsWeatherActive() const { return false; }

    /// Where cars hang in the scene; the player's car has a node of its own. Null puts them under the scene's root.
    virtual ombrel::scene::ISceneNode* GetCarParentNode(bool /*player*/) const { return nullptr; }

    /// The car's stored paint in the player's profile; `fallback` when it has none.
    virtual int GetStoredPaint(int /*carId*/, int fallback) const { return fallback; }
    /// Keeps the paint in the player's profile. Saving is the caller's.
    virtual void StorePaint(int /*carId*/, int /*paint*/) {}
    /// Raises the damage that the player's record of the car keeps on that side, to at most 1.
    virtual void RecordDamage(int /*carId*/, int /*side*/, float /*amount*/) {}
    /// The game's answer to whether menu cars use the simple view.
    virtual bool UsesSimpleMenuView() const;

    /// Adds to the first target time of the race, in an overtake race.
    virtual void AddTargetTime(int /*ms*/) {}
    /// The number of racers that are still in the race.
    virtual int GetActiveRacerCount() const { return 0; }
    /// By place from 1; -1 when there is none.
    virtual int GetRacerIdByRank(int /*rank*/) const { return -1; }
};

/// The running game's answers.
RaceCarGame& DefaultRaceCarGame();
