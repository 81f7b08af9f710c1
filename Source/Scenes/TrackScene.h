#pragma once

#include "Data/GameEnums.h"
#include "Race/Cars/Chronometer.h"
#include "Race/Rewind/IRewindable.h"
#include "Render/Car/RaceCarScene.h"
#include "Scenes/BaseScene.h"
#include "ombrel/video/SColor.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LensEffectsNode;
class LodSwitchNode;
class LogicCar;
class OptimalLineNode;
class RaceCarBase;
class GameSceneManager;
class RaceSimulation;
class TextureRenderTarget;
class TrackCollision;
struct CTemplateTrack;
struct GameRandom;
enum class RaceType : int;
class SpriteBatchNode;
class Trail;
struct CarSetup;
struct TrackCheckpointsData;

namespace ombrel::io
{
class IFileSystem;
}
namespace ombrel::scene
{
class CBatchMesh;
class CEmptySceneNode;
}  // namespace ombrel::scene

namespace ombrel::video
{
class ITexture;
class IVideoDriver;
}  // namespace ombrel::video

/// The 3D world of a race: the track model with its extra and dynamic objects, the sky, the static batches, the
/// trails, the racers and the race's per-frame state. `Game::CreateScene` builds it with the track's index in the
/// track list; the race loading state then calls `Setup` once a frame until the scene is complete.
///
/// Racer 0 is the local player in every race without a local multiplayer session; opponents follow in spawning
/// order. Race places count from 1.
class TrackScene : public BaseScene, public IRewindable, public RaceCarScene
{
public:
    /// The loading steps of `Setup`, 0 to 35.
    static constexpr int kLastLoadingStep = 35;
    /// At most this many racers, the player included.
    static constexpr int kMaxRacers = 20;
    /// Distances from the camera within which a racer is heard.
    static constexpr float kSoundRange = 150.0f;
    /// Points of the main navigation line that the driving line covers.
    static constexpr int kDrivingLinePoints = 80;

    /// One racer's car sounds.
    struct carSoundState
    {
        int active = 0;  ///< its sounds are on
        int wanted = 0;  ///< it qualifies for sound in this frame
    };

    TrackScene(int trackIndex, bool reversed);
    ~TrackScene() override;

    // The scene interface

    void Load() override;
    /// One loading step a call; true once, at the end of the last step.
    bool Setup(int* step) override;
    void Update(int dtMs) override;
    /// Null for a negative index or one not below the racer count.
    RaceCar* GetRacer(int index) override;
    /// The first racer, in index order, whose place is `place`.
    RaceCar* GetRacerByRank(int place) override;
    int GetRacerCount() override;
    void SetPlayerCarHidden(bool hide) override;
    void OnMouseWheel(float delta) override;
    int GetLocalRacerIndex() override { return localRacerIndex; }

    // What the cars ask of their scene
    const ombrel::scene::ISceneNode* GetCameraNode() const override;
    int GetCameraMode() const override;
    bool IsBoxVisible(const ombrel::core::aabbox3df& box) const override;
    bool UsesCarLights() const override;
    /// Rain lets the lamps' glow show on the road; snow does not.
    bool AllowsHeadlightReflections() const override;
    std::optional<ombrel::core::vector3df> GetSunPosition() const override;
    std::string GetTrackKey() const override;

    // Rewinding keeps nothing of the scene itself.
    void OnRewindStart() override {}
    void OnRewindEnd() override {}

    // Loading

    /// Percent, for the loading screen, at the race loading state's step.
    int GetLoadingProgress(int step) const;
    /// The numbers of the "CarDummy_" nodes of the grid slots, for so many slots.
    static std::vector<int> GridNodeNumbers(int slotCount, RaceType raceType, bool reversed, GameRandom& random);
    /// "CarDummy_" and the number, with at least two digits.
    static std::string GridNodeName(int number);
    /// The upgrade stages of the car that recorded a run, by `UpgradeType`.
    static std::array<int, kUpgradePartCount> RecordedRunStages(const TrackCheckpointsData& run);
    /// A car that follows another player's run takes that player's paint, race mod and performance.
    static void ApplyRecordedRun(CarSetup& setup, const TrackCheckpointsData& run);
    /// Creates the racer `spawnIndex`; true when it was the last.
    bool SpawnNextRacer();
    void PlaceRacersOnGrid();
    void AssignRacerNames();
    /// Keeps an avatar picture loaded for the race.
    void KeepTexture(const std::string& fileName);
    /// The player's car after a restart from the race menus: performance, upgrades and the race difficulty.
    void RefreshPlayerCarStats();
    void LoadTextureDependencyList();
    void LoadDependencyTexture(int index);
    /// The opponents' strength of a grid slot.
    float GetGridSlotValue(int slot) const;
    /// May be null; throws `std::out_of_range` for a slot beyond the grid nodes.
    ombrel::scene::ISceneNode* GetGridDummy(unsigned slot) const;

    // The race

    void UpdateRace(unsigned dtMs);
    /// Resets the camera, the cars, the rewind and the eliminations, for the intro and every restart.
    void RestartRace();
    void ResetCarsForCountdown();
    /// Gives the race camera back after another view took over.
    void RestorePlayerCamera();
    void SetCarSoundsEnabled(bool on);
    void PauseCarEffects();
    void ResumeCarEffects();
    void ToggleAIUpdates();
    void ToggleAIControl();
    /// Display mode 6 and headlights off for every racer, for the weather's cockpit view.
    void SetRacersWeatherCockpitMode();
    /// Display mode 7 for every racer, for a screen capture.
    void SetRacersCaptureMode();

    // Racers and ranking

    /// The racer at `localRacerIndex` during a local multiplayer session, else racer 0.
    RaceCar* GetPlayerCar();
    /// The local player's place from 1; -1 when it is not ranked.
    int GetPlayerRank() const;
    /// Null beyond the ranking.
    RaceCar* GetRacerAtRankIndex(unsigned index) const;
    int CountStoppedRacers() const;
    void UpdateRanking();
    void UpdateRaceTypeRules(int dtMs);
    void SortRankingByPositionScore();
    const std::vector<RaceCar*>& GetRaceCars() const { return raceCars; }
    const std::vector<RaceCar*>& GetRanking() const { return ranking; }
    /// The racers as the race code drives them, in racer order, and their ranking.
    std::span<RaceCarBase* const> GetSimulatedRacers() const;
    std::span<RaceCarBase* const> GetSimulatedRanking() const;
    /// Hands a spawned car to the race; its racer index is the number of cars added before it.
    void AddRacerToRace(RaceCarBase& car);
    /// A knockout message: the racer's name for the text's first "%s"; nothing else of the text is interpreted.
    static std::string FormatEliminationMessage(std::string_view text, std::string_view racerName);
    /// How many racers are heard at once: at most six, at least one.
    static int ComputeSoundBudget(int configured, int racerCount);
    /// The music's gain at the local car's speed, in km/h.
    static float MusicGainForSpeed(float speed);
    /// The colour and alpha of the driving line at a point: by how much the car, in km/h, is faster than the point's
    /// target speed, and how far along the band the point lies.
    static ombrel::video::SColor DrivingLineColour(float speedDifference, float distance, bool night);
    /// How much of its old place a spline sound keeps at that speed.
    static float SplineSoundLagForSpeed(float speed);

    // Sounds, lights, the driving line

    void InitCarSoundStates();
    void PreloadRaceSounds();
    void UpdateCarSounds(int dtMs);
    void UpdateSpeedSoundMix(int dtMs);
    void UpdateCarLights();
    void UpdateDrivingLine();

    // The free camera of the pause screen

    void UpdateFreeCamera(int dtMs);
    void EnterFreeCamera();
    /// 1 nearer, -1 farther.
    void ZoomFreeCamera(int step);
    /// Radians.
    void RotateFreeCamera(float dYaw, float dPitch);
    /// Keeps a camera point above the ground; false when no ground was found.
    bool ClampCameraAboveGround(ombrel::core::vector3df& point);
    void PushCameraOutOfCars(ombrel::core::vector3df& point);
    void TakeStillPicture();

    // State that other parts of the game read

    bool IsReversed() const { return reversed; }
    /// The cars carry spotlights in this race.
    bool HasCarLights() const { return nightTrack && !lowEndShaders; }
    bool IsChallengeRace() const { return challengeRace; }
    float GetTopSpeed() const { return topSpeed; }
    Chronometer& GetChronometer() { return chronometer; }
    /// The point from which the scene is seen: the current camera's node.
    ombrel::core::vector3df GetCameraPoint() const;
    Trail* GetSkidMarkTrail() const override { return skidMarkTrail; }
    bool AreAIUpdatesEnabled() const { return aiUpdatesEnabled; }

protected:
    int spawnIndex = 0;
    int spawnCount = 0;
    ombrel::scene::SceneNodePtr skyNode;
    ombrel::scene::SceneNodePtr spriteBatchNode;
    ombrel::scene::SceneNodePtr lodSwitchNode;
    std::vector<ombrel::scene::ISceneNode*> gridDummies;  ///< one per grid slot, may be null; not owned
    std::vector<float> gridSlotValues;                    ///< ascending
    Trail* skidMarkTrail = nullptr;                       ///< owned by the trail group
    Trail* optimalLineTrail = nullptr;                    ///< owned by the trail group
    boost::intrusive_ptr<ombrel::video::ITexture> skidMarkTexture;
    boost::intrusive_ptr<ombrel::video::ITexture> optimalLineTexture;
    ombrel::scene::SceneNodePtr optimalLineNode;
    std::vector<RaceCar*> raceCars;  ///< owned
    std::vector<RaceCar*> ranking;
    std::vector<RaceCar*> rankingScratch;
    std::vector<RaceCar*> eliminatedCars;
    std::vector<LogicCar*> logicCars;  ///< the same cars, in the same order
    Chronometer chronometer;
    int eliminationDisplayTime = 0;  ///< ms
    float topSpeed = 0.0f;           ///< km/h
    int physicsSubsteps = 1;
    bool reversed = false;
    bool lowEndShaders = false;
    std::vector<int> soundOrder;
    std::vector<carSoundState> carSoundStates;
    bool aiUpdatesEnabled = true;
    ombrel::scene::SceneNodePtr extraRoot;
    ombrel::scene::SceneNodePtr dynamicRoot;
    bool nightTrack = false;
    bool lensFlareEnabled = false;
    std::string trackArchivePath;
    std::string textureArchivePath;
    std::string objectFileName;
    ombrel::scene::SceneNodePtr mainGroup;
    ombrel::scene::SceneNodePtr roadGroup;
    ombrel::scene::SceneNodePtr lowDetailGroup;
    std::vector<std::string> textureDependencies;
    std::vector<boost::intrusive_ptr<ombrel::video::ITexture>> preloadedTextures;
    int nextDependency = 0;
    bool raceViewOverridden = false;
    float freeCameraDistance = 0.0f;
    float freeCameraZoom = 1.0f;
    float freeCameraYawTarget = 0.0f;    ///< rad
    float freeCameraPitchTarget = 0.0f;  ///< rad
    float freeCameraYaw = 0.0f;          ///< rad
    float freeCameraPitch = 0.0f;        ///< rad
    int freeCameraStillTime = 0;         ///< ms
    bool stillPictureShown = false;
    boost::shared_ptr<TextureRenderTarget> screenCopyTarget;
    int triggerAgentId = -1;
    uint8_t sessionSlot = 255;
    int localRacerIndex = 0;
    bool challengeRace = false;
    std::vector<boost::intrusive_ptr<ombrel::video::ITexture>> avatarTextures;

private:
    class RaceHooks;

    enum class BatchGroup
    {
        Road,
        Main,
        LowDetail,
    };
    /// The device model whose night track keeps only the plain "alphas" part.
    static constexpr int kNightAlphaDeviceType = 10;

    /// The base name of the track's files.
    static std::string TrackKey();
    using BaseScene::GetSunPosition;
    /// Null without a track list.
    static const CTemplateTrack* TrackTemplate();
    static ombrel::scene::SceneNodePtr BuildScene(const std::string& fileName);
    /// "RTT_SST", which the free camera's still picture is drawn into; its picture is the game's fade texture.
    void CreateScreenCopyTarget();

    // Loading steps
    void PrepareRaceBookkeeping();
    void MountTrackArchives();
    bool LoadTrackModel();
    bool LoadExtraFile();
    void SetRaceTimes();
    void FindGridDummies();
    int RacerCountForLoading() const;
    void PrepareDynamicObjects();
    void LoadSoundSplines();
    void SortModelParts();
    void BindRoadReflection(ombrel::scene::ISceneNode& node);
    void SetLowEndWater(ombrel::scene::ISceneNode& node);
    void CompileBatch(BatchGroup group);
    static ombrel::scene::SceneNodePtr MakeBatchNode(BatchGroup group, ombrel::video::IVideoDriver& driver,
                                                     const boost::intrusive_ptr<ombrel::scene::CBatchMesh>& mesh);
    void CreateSky();
    void CreateLensEffects();
    void CreateTrails();
    void ReadLightingSettings();
    void SetReflectionBackgroundForTrack();
    bool SpawnRacersStep();
    void SetGlobalMaterialParameters();
    void SetUpEnvironmentAndCamera();
    void ChoosePostEffect();
    void AttachPreviewCameras();
    void RegisterTriggerAgent();
    void PrepareNavLineSpeeds();
    bool CompleteLoading();

    // The race
    bool IsRaceOver() const;
    /// Nothing between the camera and the flare, and not over the cockpit's roof.
    bool IsLensFlareSeen() const;
    const RaceCarBase* GetLocalRacerBase() const;
    void CopyRanking();
    void UpdateKnockout(int dtMs);
    bool AreCarSoundsBlocked() const;
    /// The racers go from the last to the first, after the race code that points at them.
    void DeleteRacers();
    static std::string GetCurrentProfileName();
    /// Shows the cars knocked out in this frame and pays for them.
    void AnnounceEliminations(size_t firstNew, bool playerOut);

    /// Laps, contacts and the order of the frame, shared with the race code that runs without graphics.
    std::unique_ptr<RaceSimulation> m_simulation;
    std::vector<RaceCarBase*> m_eliminated;            ///< in the order of their elimination
    std::vector<ombrel::core::vector3df> m_lightAims;  ///< each racer's spotlight aim, smoothed
    float m_currentTargetSpeed = 0.0f;                 ///< km/h, of the local car at its nearest point of the main line
    int m_deviceType = 0;
};
