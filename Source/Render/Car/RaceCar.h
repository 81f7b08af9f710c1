#pragma once

#include "Race/Cars/RaceCarBase.h"
#include "Race/Cars/RaceCarMarker.h"
#include "Race/Control/CarController.h"
#include "Race/Rewind/IRewindable.h"
#include "Render/Car/CarBodyMotion.h"
#include "Render/Car/CarParts.h"
#include "Render/Car/CarShadow.h"
#include "Render/Car/RaceCarFrames.h"
#include "Render/Effects/CarSpotlights.h"
#include "Render/Effects/HeadlightReflection.h"
#include "Render/Nodes/RenderLayers.h"
#include "Sound/CarEngineSound.h"
#include "Sound/SoundHandle.h"
#include "ombrel/core/ThreadScoped.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/video/texture/TexturePtr.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ombrel::scene
{
class IMesh;
class IMeshSceneNode;
}  // namespace ombrel::scene

class CZoltEffect;
class RaceCarScene;
class TrailSceneNode;

/// One of the car's particle effects: tyre smoke, grass, sand or sparks, borrowed from its pool while it emits.
struct CarEffectSlot
{
    static constexpr int kEmitters = 8;  ///< Of each effect, the first ones are scaled.

    bool enabled = false;  ///< A slot that was not set up is never touched.
    std::string effectName;
    ombrel::scene::SceneNodePtr parentNode;
    std::shared_ptr<CZoltEffect> instance;  ///< Only while the amount is not 0.
    std::array<int32_t, kEmitters> baseRateLow{};
    std::array<int32_t, kEmitters> baseRateHigh{};
    std::array<vector3df, kEmitters> baseVelocity{};
    float amount = 0.0f;  ///< 0 to 100.
    vector3df position;   ///< Sparks: the emitter's place under the parent node.
    vector3df angles;     ///< Sparks: the emitter's Euler angles, radians.
};

/// Writes red, green and blue, and with `withAlpha` alpha, into every vertex colour of one buffer of the mesh.
void FillVertexColour(ombrel::scene::IMeshSceneNode& node, int bufferIndex, uint32_t colour, bool withAlpha);

/// One of the car's sound emitters: the surface loop, the pass-by, or one of the two layers of a knock.
struct CarSoundSlot
{
    int eventId = SoundHandle::kNoSound;  ///< Of the last play request.
    SoundHandle sound;
    std::string name;
};

/// A loose hood or bumper, which swings on a spring once the car has been knocked about.
struct CarBodySpring
{
    bool attached = false;  ///< The part hangs under the body group.
    vector3df restPosition;
    ombrel::core::quaternion restRotation;
    SpringAxis spring;
    bool active = false;  ///< Follows the knocks, every frame.
};

/// The car as it is seen and heard: the race car of `RaceCarBase` with its models, materials, lights, damage,
/// shadow and sounds. Built by the track scene (one per racer), by `CarLoadingThread` for the menus, and by the race
/// flow as a display copy (racer id 99). Without a device (`RaceCarGame::GetSceneManager` null) it has no models,
/// and drives and races all the same.
///
/// The track scene owns its cars; the menus hold theirs by `std::shared_ptr`. Game thread only, except construction
/// by `CarLoadingThread`.
class RaceCar : public RaceCarBase, public IRewindable
{
public:
    /// Display modes of `SetPartsVisibility`.
    enum class PartsMode : unsigned
    {
        BodyPanelsOnly = 0,  ///< The menu car as its own reflection map draws it.
        Normal = 1,          ///< Back after mode 0.
        Hidden = 2,          ///< No parts, no shadow, no spotlight.
        Shown = 3,           ///< Back after mode 2.
        CockpitHidden = 4,   ///< The rain pass of the cockpit view.
        CockpitShown = 5,
        LightsOnly = 6,  ///< The track scene's light pass: no parts, only the spotlight.
        Restored = 7,    ///< Back after mode 6.
    };

    /// `scene` is null for a car shown in a menu. Without a controller the car gets a computer driver.
    /// `driverFigure` is 0 or 1 (of `kDriverFigureFiles`).
    RaceCar(const RacerIdentity& identity, const CarSetup& setup, int driverFigure, RaceCarScene* scene,
            std::unique_ptr<CarController> controller);
    ~RaceCar() override;

    /// Held by every construction, because the loading factory and the texture settings are process-wide.
    static std::mutex& GetLoadingMutex();
    /// What a car built off the main thread could not do: build its materials from the scene's look, take its name
    /// plate, attach to the scene, rebind its buffers for drawing, and register for rewinds. Nothing for a car built on
    /// the main thread.
    void FinishLoadOnMainThread();

    /// False when a model file was missing or damaged; the car then has no root node, and the log names the file.
    bool HasModels() const { return m_rootNode != nullptr; }
    RaceCarScene* GetScene() const { return m_scene; }

    // Who it is.
    void SetRacerName(const std::string& name) { m_racerName = name; }
    std::string GetRacerName() const { return m_racerName; }
    /// The online credential of the player whose run a challenge's opponent follows; empty for every other racer.
    void SetOnlineCredential(const std::string& credential) { m_onlineCredential = credential; }
    const std::string& GetOnlineCredential() const { return m_onlineCredential; }
    void SetDisplayName(const std::string& name) { m_displayName = name; }
    std::string GetDisplayName() const { return m_displayName; }
    void SetModelName(const std::string& name) { m_modelName = name; }
    const std::string& GetModelName() const { return m_modelName; }
    void SetUpgradeStage0(int stage) { m_upgradeStages[0] = stage; }
    void SetUpgradeStage1(int stage) { m_upgradeStages[1] = stage; }
    void SetUpgradeStage2(int stage) { m_upgradeStages[2] = stage; }
    void SetUpgradeStage3(int stage) { m_upgradeStages[3] = stage; }
    const std::vector<int>& GetUpgradeStages() const { return m_upgradeStages; }
    bool IsSpecialModel() const;

    // Paint.
    /// An index outside the template's list takes the first paint.
    void SetPaintColour(int index);
    /// Red in bits 0-7, green 8-15, blue 16-23; 0 for an index outside the list.
    uint32_t GetPaintEntryColour(int index) const;
    int GetColourIndex() const { return m_colourIndex; }
    uint32_t GetPaintRgb() const { return m_paintColour; }
    /// Keeps the paint in the player's profile; only for the local player's car.
    void StorePaintColour(int index);
    void ApplyBodyColourTexture();

    // Models and parts.
    void LoadModels(int carIndex, int carId) override;
    void LoadCockpitModel(const std::string& baseFileName);
    /// Main thread only.
    void AttachToScene();
    void SetupPartNodes();
    void FindPartNode(std::string_view name, int row, std::vector<ombrel::scene::SceneNodePtr>& detached);
    void BindWheelNodes();
    void RefreshMeshBuffers(ombrel::scene::ISceneNode& node, bool dynamicBody);
    /// Null for a row that the model lacks or that is out of range.
    ombrel::scene::SceneNodePtr GetPartNode(int row) const;
    ombrel::scene::IMeshSceneNode* GetPartMesh(int row) const;
    /// The car's up axis in the world.
    vector3df GetUpAxis() const;
    const vector3df& GetBodyPosition() const { return GetPosition(); }
    /// In the car's frame; zero without a hood.
    vector3df GetHoodNodePosition() const;

    // What is drawn.
    void UpdatePartsVisibility();
    void SetPartsVisibility(PartsMode mode);
    void SetDriverVisible(bool visible);
    bool IsNearDetail() const { return m_nearDetail; }

    // Materials.
    /// Nothing when the level is unchanged, or above the highest.
    void SetMaterialLevel(uint8_t level);
    uint8_t GetMaterialLevel() const { return m_setup.materialLevel; }
    void BuildMaterials();
    /// The cockpit-view model's share of BuildMaterials.
    void SetupCockpitMaterials(const ombrel::core::vector4df& specular, const vector3df& sky);
    void InitDefaultPartVisibility();
    void AttachDriverFigure(int figure);
    /// The scene's weather, then the materials again.
    void SetupMaterials(float reflectionFactor, float diffuseFactor, float specularFactor);
    /// 0 and 1 the menu sphere, 2 the showroom sphere.
    void SetEnvironmentMap(int kind);
    void SwapReflectionMap(const std::string& textureName);
    /// Stage 0 shows intact glass; any other stage cracks it one step further, at most once a second for all cars.
    virtual void SetWindowDamage(int side, int stage);
    /// -1 when intact, and for a side that does not exist.
    int GetWindowDamage(int side) const { return side >= 0 && side < 4 ? m_windowDamage[side] : -1; }
    /// The steering received for a remote car of a local-multiplayer game, from -1 to 1 of a full lock.
    void SetRemoteSteer(float value) { m_remoteSteer = value; }
    void UpdateSpotlightParameters();
    /// The sun's direction around the car, as one of 64 steps and the way to the next.
    void GetInteriorShadowSlots(int& step, int& nextStep, float& fraction) const;

    // Every frame.
    void ChooseLevelOfDetail();
    void ApplyLodMaterialLevel(int lod);
    void SyncSceneNode(int dtMs) override;
    void UpdateVisuals(int dtMs);
    void UpdateWheelHeights(bool detail);
    void UpdateBodySprings(int dtMs);
    void KickBodySpring(int index, float amount, int sign, unsigned mode);
    void ResetBodySprings() override;
    void UpdateLightFlags();
    void UpdateShowroom(int dtMs);
    void UpdateShowroomHeadlightGlow();
    /// 1 when the two head the same way, -1 when opposite.
    float GetHeadingDot(const RaceCar& other) const;
    void ResetRace() override;
    const CarBodyMotion& GetBodyMotion() const { return m_bodyMotion; }
    /// The body's tilt on its suspension: the first pair of tilt values, the second, or both.
    ombrel::core::quaternion GetTiltRotation(bool withFirst, bool withSecond) const;
    /// Runs the body's motion step, and turns its angles, scaled, into a rotation.
    ombrel::core::quaternion GetBodyRotation(int dtMs, float scale);

    // Damage.
    void AddSideImpact(int side, float amount);
    float GetSideImpact(int side) const { return m_damage.sideTotal[side]; }
    void UpdateDamage();
    void ApplyDamage(bool scrape);
    void ResetDamageVisual();
    /// 1 forward, -1 backward, 0 at rest.
    float GetTravelDirection() const;

    // Light from the ground.
    void ComputeGroundTint();
    void UpdateGroundTint();
    const std::array<float, 4>& GetGroundTint() const { return m_groundTint; }

    // Rewind and replay.
    void SaveFrame(RaceCarFrame& out) const;
    void SaveKeyFrame(RaceCarKeyFrame& out) const;
    void RestoreKeyFrame(const RaceCarKeyFrame& in);
    /// `a` and `b` are consecutive frames around `timeMs`; `stepMs` is how far the rewind clock moved back.
    /// `playbackFactor` is the rewind's own, 0 or 1, for the engine's revs.
    void ShowRewindFrame(const RaceCarFrame& a, const RaceCarFrame& b, int timeMs, int stepMs,
                         float playbackFactor = 1.0f);
    void ShowReplayFrame(const RaceCarFrame& a, const RaceCarFrame& b, int timeMs, int stepMs);
    void ApplyWheelPose(int rimRow, int wheelRow);
    void OnRewindStart() override {}
    void OnRewindEnd() override {}

    // Name plate, elimination and the overtake bonus.
    /// The node comes from the name-plate manager; the car only carries it.
    void SetNameplateNode(ombrel::scene::SceneNodePtr node) { m_namePlateNode = std::move(node); }
    void AttachNameplate(bool on);
    void SetNameplateVisible(bool on);
    void Eliminate() override;
    void AwardOvertakeTime();

    // Sound.
    void GetEngineSoundBank(std::string& bank, std::string& configuration) const;
    void GetTyreSoundBank(std::string& bank, std::string& configuration) const;
    void SetSoundEnabled(bool enabled);
    void UpdateSounds(int dtMs);
    void StopLoopSound();
    void PauseEngineSound() { m_engineSound.Pause(); }
    void ResumeEngineSound() { m_engineSound.Resume(); }
    void SetImpactHandled(bool handled) { m_impactHandled = handled; }
    bool UsesCockpitReverb() const override;
    /// 1 for no tyre noise; false when the tyres make none.
    bool GetTyreNoiseValue(float& value) const;
    void PlaySurfaceLoop(std::string_view event, int id);
    void UpdateWheelSurfaceSounds();

    // Smoke, sparks, flames and skid marks.
    static constexpr int kEffectSlotCount = kCarEffectSlotCount;
    void CreateEffects();
    /// For a car built off the main thread, once it is on the main thread.
    void RecreateEffects();
    void InitEffectSlot(int slot, const std::string& name, ombrel::scene::SceneNodePtr parent, int initialCount,
                        int poolSize);
    void AcquireEffectSlot(int slot);
    void ReleaseEffectSlot(int slot);
    /// `amount` from 0 to 100; 0 gives the instance back to its pool.
    void SetSlotEmission(int slot, float amount, bool scaleVelocity);
    void UpdateWheelEffects(int dtMs);
    void UpdateContactSparks();
    void PlaceSparks(int slot, float amount, const vector3df& point, float yawDegrees);
    /// Whether the way out on the side last hit is clear of the track for 10 m.
    bool IsHitSideOpen() const;
    void FireBackfire(int side);
    void CreateSkidTrails();
    void UpdateSkidTrails();
    /// Pauses or resumes every effect of the car with its scene.
    void SetEffectsPaused(bool paused);
    /// Of lamps 20 to 23; none on a dry track.
    size_t GetHeadlightReflectionCount() const { return m_headlightReflections.size(); }
    const CarEffectSlot& GetEffectSlot(int slot) const { return m_effectSlots.at(slot); }
    /// Null before the trails are made, and on devices with the low-end shaders.
    TrailSceneNode* GetSkidTrail(int wheel) const { return m_skidTrails.at(wheel).get(); }

    // The cockpit view: the player's car seen from inside, from its own interior model.
    /// Rows of the interior model's named nodes; row 0 is the model itself.
    static constexpr int kCockpitRowCount = 36;
    bool HasCockpitView() const { return m_cockpitModel != nullptr; }
    bool IsCockpitViewActive() const { return m_cockpitView; }
    void SetCockpitView(bool on);
    void ApplyCockpitReverb(bool on);
    /// The hand and steering animation that goes with the model file; empty for none.
    std::string GetCockpitAnimationFile(const std::string& modelFileName) const;
    void AttachCockpitAnimation(const std::string& fileName);
    void SetupCockpitCamera();
    void StoreCockpitRestRotations();
    void UpdateCockpitInstruments(int dtMs);
    /// The interior takes the ground's light instead of the body: `lighting` applies the colour, `shadow` the baked
    /// shadow of where the sun stands. Nothing outside the cockpit view.
    void UpdateCockpitLighting(const std::array<float, 4>& colour, bool lighting, bool shadow);
    /// The rear-view mirrors of the interior show the mirror pass's picture.
    void BindCockpitMirrors();
    /// Null for a row that the interior model lacks.
    ombrel::scene::ISceneNode* GetCockpitNode(int row) const
    {
        return row == 0 ? m_cockpitModel.get() : m_cockpitNodes.at(row).get();
    }

    RaceCarMarker* GetMarker() const { return m_marker.get(); }
    /// Null when the car has none.
    CarShadow* GetShadowNode() const { return m_shadow.get(); }
    /// Null unless the scene lights its cars.
    CarSpotlights* GetSpotlights() const { return m_spotlights.get(); }
    ombrel::scene::ISceneNode* GetDriverFigureNode() const { return m_driverFigureNode.get(); }

    /// Gives the loads of the calling thread the car's texture settings: its paint and "car_mip_count_to_skip".
    class TextureScope
    {
    public:
        explicit TextureScope(const RaceCar& car);

    private:
        ombrel::core::CThreadScoped<int>::CScope m_color;
        ombrel::core::CThreadScoped<int>::CScope m_mipSkip;
    };

    /// Rendering layers of a car's opaque parts, which are drawn from the higher layer down: the body first, since it
    /// hides most of the wheels, the driver and the interior, and what it hides of them is then not shaded; the
    /// interior last, as the driver and the seats hide its floor. The body's layer is the scene's in-front layer, so
    /// that it is drawn before the road and the scenery that it hides.
    static constexpr int32_t kBodyRenderingLayer = GameRenderLayer::InFront;
    static constexpr int32_t kTuckedPartsRenderingLayer = -1;
    static constexpr int32_t kInteriorRenderingLayer = -2;

    /// Driver figure files, by figure.
    static constexpr std::array<const char*, 2> kDriverFigureFiles = {"data/Objects/driver_Drevan.bdae",
                                                                      "data/Objects/driver_caterham.bdae"};

protected:
    void OnPhysicsStepped(int dtMs) override;
    void UpdateVoiceReminders(int dtMs) override;

    // The physics' knocks, which set the hood and bumpers swinging.
    void OnCarContact(int hoodSign, int frontSign, int rearSign) override;
    void OnSideImpact(int hoodSign, int frontSign, int rearSign, float strength) override;
    void OnBodyImpulse(float hoodFactor, float bumperFactor, bool braking) override;
    void OnSteerRoll(float amount, int side) override;
    void OnRoughGround() override;
    void OnGearChanged(bool up) override;

private:
    struct WheelNodes
    {
        ombrel::scene::ISceneNode* wheel = nullptr;
        ombrel::scene::ISceneNode* midWheel = nullptr;
        ombrel::scene::ISceneNode* rim = nullptr;
        ombrel::scene::ISceneNode* midRim = nullptr;
        ombrel::scene::ISceneNode* blurredRim = nullptr;
        ombrel::scene::ISceneNode* midBlurredRim = nullptr;
        float centreHeight = 0.0f;  ///< m
    };

    struct Blink
    {
        bool on = false;
        bool hidden = false;
        int periodMs = 0;
        int timerMs = 0;
        int count = 0;
    };

    // Construction.
    void ChooseColour();
    void BuildSceneGraph();
    /// The name-plate manager's node for this kind of car; the manager belongs to the main thread.
    void TakeNameplate();
    void SetUpBodySprings();
    void ChooseFirstMaterialLevel();
    uint8_t GetRaceMaterialLevel() const;
    void ApplyMaterialLevelToMesh(ombrel::scene::IMeshSceneNode* mesh, uint8_t opaque, uint8_t blended);

    // Every frame.
    void UpdateBlink(int dtMs);
    bool IsDrawnThisFrame() const;
    void UpdateLaunchTimer(int dtMs);
    float ChooseSteerAngle();
    void UpdateBodyMotion(int dtMs);
    void UpdateWheelSpin();
    void PoseWheels(float steer, const ombrel::core::quaternion& bodyTilt);
    void UpdateShadow();
    void UpdateLights();
    void ShowInterpolatedFrame(const RaceCarFrame& a, const RaceCarFrame& b, int timeMs, float& f);

    // Damage.
    void SetUpScratches();
    std::array<bool, 4> FindScrapedSides() const;
    void PaintScratches(int side, float strength, bool scrape);

    // Sound.
    void InitSounds();
    void UpdateEngineSound(int dtMs);
    void UpdateSurfaceSound(int dtMs);
    void UpdateImpactSounds();
    void UpdatePassBySound(int dtMs);
    void SwitchSoundsOff();

    RaceCarScene* m_scene = nullptr;
    uint32_t m_paintColour = 0;
    int m_colourIndex = 0;
    float m_remoteSteer = 0.0f;

    std::array<ombrel::scene::SceneNodePtr, kCarPartCount> m_partNodes;
    std::array<ombrel::scene::IMeshSceneNode*, kCarPartCount> m_partMeshes{};  ///< Kept alive by the part nodes.
    std::array<bool, kCarPartCount> m_defaultVisible{};                        ///< The body panels.
    std::array<ombrel::scene::SceneNodePtr, 5> m_groupNodes;  ///< 0 the body, 1 and 2 full detail, 3 and 4 mid.
    std::array<WheelNodes, kWheelCount> m_wheels;
    bool m_hiResModel = false;  ///< The detail model is the "_hires" one.
    ombrel::scene::SceneNodePtr m_cockpitModel;
    bool m_cockpitView = false;
    std::array<ombrel::scene::SceneNodePtr, kCockpitRowCount> m_cockpitNodes;        ///< Row 0 stays null.
    std::array<ombrel::scene::IMeshSceneNode*, kCockpitRowCount> m_cockpitMeshes{};  ///< Kept alive by the model.
    std::array<ombrel::core::quaternion, 4> m_cockpitRestRotations;  ///< The wheel, its turning part and the hands.
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> m_cockpitAnimator;
    bool m_hasGearChangeClip = false;
    bool m_speedometerClockwise = true;
    bool m_tachometerClockwise = true;
    bool m_hasSpeedDigits = false;
    bool m_hasRpmDigit = false;
    uint64_t m_lastGearAnimMs = 0;
    float m_bodyBaseHeight = 0.0f;  ///< m
    ombrel::core::quaternion m_bodyGroupRotation;

    std::vector<float> m_steerHistory;  ///< Newest first.
    std::string m_bodyTextureName;
    ombrel::video::TexturePtr m_bodyDiffuseTexture;
    std::string m_racerName;
    std::string m_onlineCredential;
    std::string m_displayName;
    std::string m_modelName;
    std::vector<int> m_upgradeStages = std::vector<int>(4, 0);

    bool m_scratchSetupDone = false;
    int m_scratchBuffer = 0;
    float m_impactFrontOffset = 0.0f;  ///< m
    float m_impactSideOffset = 0.0f;
    int m_lastHitSide = -1;
    std::array<int, 4> m_windowDamage{-1, -1, -1, -1};

    std::array<float, 4> m_groundTint{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_groundTintChanged = true;

    Blink m_blink;
    int m_launchTimerMs = 0;
    CarBodyMotion m_bodyMotion;
    std::array<CarBodySpring, 3> m_bodySprings;  ///< The hood and the front and rear bumpers.
    bool m_nearDetail = false;

    int m_driverFigure = 0;
    ombrel::scene::SceneNodePtr m_driverFigureNode;
    boost::intrusive_ptr<ombrel::scene::IMesh> m_driverMesh;
    bool m_driverVisible = true;
    bool m_loadedOffMainThread = false;
    bool m_mainThreadStepsDone = false;
    bool m_lowEndShaders = false;
    std::unique_ptr<RaceCarMarker> m_marker;
    boost::intrusive_ptr<CarShadow> m_shadow;
    boost::intrusive_ptr<CarSpotlights> m_spotlights;
    std::vector<boost::intrusive_ptr<HeadlightReflection>> m_headlightReflections;  ///< lamps 20 to 23
    ombrel::scene::SceneNodePtr m_namePlateNode;
    bool m_namePlateAttached = false;
    std::vector<int> m_overtakenRacers;

    // Effects.
    void DestroyEffects();
    std::array<CarEffectSlot, kEffectSlotCount> m_effectSlots;
    std::array<std::unique_ptr<CZoltEffect>, 2> m_flames;  ///< The exhausts, left and right.
    std::array<bool, 2> m_flamePlaying{};
    float m_sparkHeightForward = 0.0f;  ///< m
    float m_sparkHeightBackward = 0.0f;
    bool m_effectsActive = false;
    std::array<boost::intrusive_ptr<TrailSceneNode>, kWheelCount> m_skidTrails;

    CarEngineSound m_engineSound;
    bool m_soundEnabled = false;
    std::unique_ptr<CarSoundSlot> m_surfaceSlot;  ///< The local player's car only.
    std::unique_ptr<CarSoundSlot> m_passBySlot;   ///< Every other car.
    std::unique_ptr<CarSoundSlot> m_contactSlot;
    std::unique_ptr<CarSoundSlot> m_strengthSlot;
    std::array<SurfaceType, kWheelCount> m_previousSurfaces{};
    int m_surfaceSoundId = -1;
    bool m_impactHandled = false;
    int m_passByTimerMs = 0;
    int m_offTrackVoiceMs = -1;
    bool m_rainTrack = false;
    float m_bankIdleRpm = 0.0f;   ///< What the engine's bank is told at idle,
    float m_bankLimitRpm = 0.0f;  ///< and at the rev limit.
};
