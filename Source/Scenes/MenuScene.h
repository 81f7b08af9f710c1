#pragma once

#include "Render/Car/CarLoadingThread.h"
#include "Scenes/BaseScene.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/vector3d.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BillboardBatchNode;
class LodSwitchNode;
class RaceCar;
class SpriteBatchNode;
class TrackCollision;

namespace dravo
{
class Task;
}
namespace ombrel::scene
{
class CCameraSceneNode;
}

/// One car place of the bracket line-up: a stop node of the menu model and the car standing on it.
struct BracketSlot
{
    int carId = -1;                    ///< -1 for an empty place
    ombrel::scene::SceneNodePtr node;  ///< null when the model lacks that stop node
    std::shared_ptr<RaceCar> car;
};

/// The 3D world behind the menus: one plain sub-scene per menu-scene template, of which the current state's
/// `showroom` row shows one; the showroom cars, built on a worker thread and driven in and out on the first
/// template's navigation lines; and the camera that orbits them.
///
/// `Game::CreateScene` builds it for a state of scene kind 2; the menu loading state then calls `Setup` once a frame
/// until it reports completion. The scene draws nothing itself: every node it loads hangs under the game scene
/// manager's layers.
///
/// Game thread only, except `ReceiveCar` (the car-loading task's hand-over), which takes `m_loadedCarMutex`.
class MenuScene : public BaseScene, private CarLoadingThread::Receiver
{
public:
    /// What the menu scene tells the menus over it. The main menu and the car dealer install theirs; without one
    /// nothing is told.
    class MenuHooks
    {
    public:
        virtual ~MenuHooks() = default;
        /// The bracket car whose details the main menu shows; `lineupChanged` after a new line-up.
        virtual void SetBracketCarContext(int /*index*/, bool /*lineupChanged*/) {}
        virtual bool IsInBracketCarSelectState() const { return false; }
        /// The dealer's pending zoom step, from the mouse wheel; a distance factor.
        virtual void SetDealerZoomStep(float /*step*/) {}
    };

    /// The range and speed of the orbit angles in one kind of menu. Radians.
    struct OrbitLimits;

    /// The loading steps of `Setup`, 0 to 11.
    static constexpr int kLastLoadingStep = 11;
    /// The bracket line-up has one place per stop node of the main-menu model.
    static constexpr int kBracketSlotCount = 4;
    /// Distance factors of the orbit camera; smaller is closer.
    static constexpr float kZoomStep = 0.05f;
    /// The showroom cars are stepped by this much each frame, whatever the frame time. ms
    static constexpr int kShowroomStepMs = 30;
    /// Drive-in and drive-out speed of the showroom cars. km/h
    static constexpr float kShowroomDriveSpeed = 30.0f;

    MenuScene();
    ~MenuScene() override;

    // The scene interface

    void Load() override {}
    /// One loading step a call; true once, at step 11.
    bool Setup(int* step) override;
    void UpdateScene(int dtMs) override;
    void Update(int dtMs) override;
    /// Shows the state's sub-scene, chooses the post effect and starts the orbit from the preset's placement.
    void OnStateChanged() override;
    void CreateCamera() override;
    void OnTouch(int /*type*/, int /*x*/, int /*y*/, int /*pointer*/) override {}
    /// Index 0: the showroom car; any other index: null.
    RaceCar* GetRacer(int index) override;
    void OnSceneCameraMode() override {}
    void OnMouseWheel(float delta) override;

    /// Null puts the silent default back. The hooks must outlive their installation.
    static void SetMenuHooks(MenuHooks* hooks);

    // Loading

    /// Percent, for the loading screen, at the menu loading state's step.
    int GetLoadingProgress(int step) const;
    /// Loads the sub-scene of `m_loadSceneIndex`, one sub-step a call; true when it is complete.
    bool LoadSceneFiles(int* subStep);
    /// Mounts the template's scene and texture archives and remembers their paths.
    void MountArchives(int templateIndex);
    /// Merges the model's static parts into a road and a static batch; the rest goes to the batch nodes.
    void BuildSceneBatches(const ombrel::scene::SceneNodePtr& root);
    /// One empty slot for each of the four stop nodes.
    void BuildBracketSlots();
    /// Finds the car nodes and shows the player's current car.
    void SetupShowroom();
    /// Builds the profile's current car, in its paint, as the showroom car; nothing without one.
    void LoadProfileCar();
    /// Shows one sub-scene and hides the previous one; -1, the shown index or an unknown one change nothing.
    void ShowSubScene(int index);
    /// Switches the menu depth of field on when the device allows it and there is something to focus on.
    void EnableMenuDof();
    /// Blocks until a car being built has been handed over.
    void WaitForCarLoading();
    void ReleaseShowroomCars();

    /// 0 stops the orbit camera.
    void SetViewMode(uint8_t mode) { m_viewMode = mode; }
    uint8_t GetViewMode() const { return m_viewMode; }

    // Showroom cars

    void UpdateShowroomCars(int dtMs);
    /// Starts building a car; nothing while a build is pending or for a negative index. `now` builds it here and
    /// shows it at once. `lodLevel` -1 lets the menu's car detail option decide, 4 forces the detailed view.
    void RequestCarLoad(int carIndex, bool now, int lodLevel, bool racemod);
    /// The loading task's hand-over: the car waits in `m_loadedCar` until the next `TakeLoadedCar`.
    void StoreLoadedCar(std::shared_ptr<RaceCar> car);
    /// Moves the car that the loading task handed over to its place.
    void TakeLoadedCar();
    /// Loads a car for the showroom; it is shown only when it is the profile's current car.
    void ShowCarFromList(int carIndex);
    /// Loads a car and shows it as the showroom car.
    void ShowDealerCar(int carIndex, bool racemod);
    /// The same, built at once on this thread.
    void ShowDealerCarNow(int carIndex, bool racemod);
    /// Switches the dealer's car; -1 only drops the present one. Always true.
    bool SetSecondShowroomCar(int carIndex, bool racemod);
    /// Makes the profile's current car the showroom car: a bracket car when one is it, else, outside the bracket
    /// view, the car built anew (as after the first purchase, which the dealer showed as its second car).
    void SyncShowroomWithProfile();
    void ClearSecondShowroomCar();
    /// Null when there is none.
    RaceCar* GetShowroomCar() const { return m_showroomCar.get(); }
    void SetShowroomCarHandle(std::shared_ptr<RaceCar> car) { m_showroomCar = std::move(car); }
    RaceCar* GetSecondShowroomCar() const { return m_secondCar.get(); }
    std::shared_ptr<RaceCar> GetSecondShowroomCarHandle() const { return m_secondCar; }
    /// The current state shows the dealer's second showroom.
    static bool IsSecondShowroomMode();
    /// Where the dealer's car stands with `second`, else the showroom car's place; null when the model lacks it.
    ombrel::scene::ISceneNode* GetCarPlacementNode(bool second) const;
    /// Starts the garage presentation: cars drive in and out and are stepped every frame.
    void ShowShowroomCar(uint8_t value);
    /// Ends the garage presentation and puts the camera back.
    void ResetShowroomCars();
    /// A car build is queued or running.
    bool IsCarLoadPending() const { return m_carLoadingTask != nullptr; }

    // The orbit camera

    /// Takes the target angles from where the camera stands now; `snap` also jumps there.
    void SyncOrbitFromCamera(bool snap);
    /// Places the camera on its sphere and eases the angles by `blend` (0 keeps them, 1 jumps).
    void UpdateOrbitCamera(float blend);
    /// Turns the camera so that the upgrades screen's car shows beside its column, and back elsewhere.
    void UpdateViewShift(bool upgradesShown);
    /// The main menu's home angles, captured once per scene.
    void InitCameraOrbit();
    /// Places the camera without easing, at the unzoomed distance.
    void PlaceOrbitCamera();
    void SaveCameraTransform();
    /// Puts the camera node back where `SaveCameraTransform` found it.
    void ApplyCameraOrbit();
    /// `ApplyCameraOrbit`, and any easing stops.
    void ResetCameraOrbit();
    void EnterLotteryCamera();
    /// Radians; clamped to the garage's limits.
    void RotateCameraOrbit(float dYaw, float dPitch);
    /// Negative: farther; positive: nearer.
    void StepGarageZoom(int direction);
    /// The dealer's zoom, applied at once.
    void StepZoom(float delta);
    /// The column of the stage where the upgrades screen shows the car's middle: halfway across what its parts' column,
    /// 444 stage pixels wide from the left, leaves free. Stage pixels.
    static constexpr float kUpgradesCarStageX = (444.0f + 1024.0f) / 2.0f;
    /// Where across a screen of that size, in normalised device units from its middle, column `stageX` of the menus'
    /// 1024 x 768 stage shows: they scale the stage to fit the screen, centred.
    static float GetViewShiftForStageX(float stageX, int screenWidth, int screenHeight);
    /// Where the car shows across the screen, in normalised device units from its middle: 0 but on the upgrades screen.
    float GetViewShift() const { return m_viewShift; }
    float GetZoomTarget() const { return m_orbitZoomTarget; }
    float GetZoom() const { return m_orbitZoom; }
    float GetOrbitYaw() const { return m_orbitYaw; }
    float GetOrbitPitch() const { return m_orbitPitch; }
    float GetOrbitPitchTarget() const { return m_orbitPitchTarget; }
    /// Turns the dealer's turntable by `angle` radians about the vertical axis. `unused` is ignored.
    void RotateShowroomCar(float angle, float unused, bool second);
    /// Euler angles of the dealer's turntable, in radians; zero without it.
    ombrel::core::vector3df GetPlacementRotation() const;

    // The bracket view

    void EnterBracketView();
    /// Leaves the bracket view; the showroom car goes back to its place.
    void PlaceBracketCars();
    /// At most `kBracketSlotCount` ids are taken; the rest are dropped.
    void SetBracketLineup(const std::vector<int>& carIds);
    void NextBracketCar();
    void PreviousBracketCar();
    /// 1 steps back, anything else forward; no wrap.
    void StepBracketCarSelect(int direction);
    /// Holds the camera at the view of car `index`.
    void SnapBracketCamera(int index);
    /// Loads the cars that the line-up lacks, one at a time.
    void SyncBracketSlots();
    /// False when no slot waits for that car.
    bool PlaceCarInBracketSlot(const std::shared_ptr<RaceCar>& car);
    const std::vector<BracketSlot>& GetBracketSlots() const { return m_bracketSlots; }
    int GetBracketSlotIndex() const { return m_bracketSlotIndex; }
    int GetBracketSlotCount() const { return m_bracketSlotCount; }

    // Showroom rendering

    /// Builds the mirrored model of the dealer's car that the car-mirror pass draws.
    void SetupSecondCarMirror();
    /// Copies the dealer car's pose to its mirror image.
    void SyncSecondCarMirror();
    const ombrel::scene::SceneNodePtr& GetSecondCarMirror() const { return m_secondCarMirror; }
    void ResetShowroomLighting();
    /// Moves the depth-of-field focus point to the car on screen.
    void UpdateMenuDof();
    bool HasDofTarget() const;
    ombrel::core::vector3df GetDofTarget() const;
    /// The shown sub-scene's sun, flare and reflection parameters.
    void ApplySubSceneGlobals();
    /// Null while no sub-scene is shown.
    BaseScene* GetCurrentSubScene() const;
    /// The mirror image's model: the car's file name up to its first dot, then "_hires.bdae".
    static std::string MirrorModelFileName(const std::string& carName);
    /// Loads a texture of `m_pendingNames` so that it stays registered, and lets it go.
    void PreloadTexture(int index);
    int GetSubSceneCount() const { return static_cast<int>(m_subScenes.size()); }
    /// Null for an index that is out of range or not loaded yet.
    BaseScene* GetSubScene(int index) const;
    ombrel::scene::ISceneNode* GetCarStartNode() const { return m_carStartNode; }
    ombrel::scene::ISceneNode* GetCarStopNode() const { return m_carStopNode; }
    ombrel::scene::ISceneNode* GetCarEndNode() const { return m_carEndNode; }
    ombrel::scene::ISceneNode* GetCarStoreNode() const { return m_carStoreNode; }

private:
    void ReceiveCar(std::shared_ptr<RaceCar> car) override { StoreLoadedCar(std::move(car)); }

    // Loading steps
    void PrepareLoading();
    bool LoadSubScenesStep();
    bool BuildCollisionSelectors();
    void CreateLensEffects();
    void CreateCullingGrids();
    bool CompleteLoading();
    void ExtractSunAndLensFlare(BaseScene& sub);
    void CompileBatch(ombrel::scene::ISceneNode& group, ombrel::scene::ISceneNode& parent, bool road);

    // Showroom cars
    /// Puts the taken car on its place and finishes it; false when it was dropped.
    bool PlaceTakenCar(const std::shared_ptr<RaceCar>& car);
    void FinishTakenCar(RaceCar& car);
    void EndCarHandOver();
    void DriveShowroomCarOut();
    void StepShowroomCar(RaceCar& car, int dtMs);
    static int NormaliseCarIndex(int carIndex);

    // The camera
    /// Turns a scene file's camera to its target node, as the engine does only for a camera that is drawn.
    void AimCameraAtTarget();
    /// False without a camera, its node or the node's target.
    bool GetOrbitCamera(ombrel::scene::CCameraSceneNode*& node, ombrel::core::vector3df& target) const;
    void PlayBracketClip(int from, int to, float speed);
    void PlayBracketClip(const char* name, float speed);

    static constexpr float kOrbitNotCaptured = -666.0f;

    uint8_t m_viewMode = 1;
    uint8_t m_showroomActive = 0;
    float m_orbitYawTarget = 0.0f;    ///< rad
    float m_orbitPitchTarget = 0.0f;  ///< rad, from straight above
    float m_orbitYaw = 0.0f;          ///< rad
    float m_orbitPitch = 0.0f;        ///< rad
    float m_orbitHomeYaw = kOrbitNotCaptured;
    float m_orbitHomePitch = kOrbitNotCaptured;
    float m_orbitZoomTarget = 1.0f;  ///< distance factor
    float m_orbitZoom = 1.0f;
    float m_viewShift = 0.0f;  ///< normalised device units; eased
    ombrel::core::matrix4f m_savedCameraTransform;
    uint8_t m_bracketViewActive = 0;
    std::vector<BracketSlot> m_bracketSlots;
    int m_bracketSlotIndex = 0;
    int m_bracketSlotCount = 0;
    uint8_t m_loadForSecondCar = 0;
    uint8_t m_showLoadedCar = 0;
    std::shared_ptr<RaceCar> m_showroomCar;
    ombrel::scene::ISceneNode* m_carStartNode = nullptr;  ///< not owned
    ombrel::scene::ISceneNode* m_carStopNode = nullptr;   ///< not owned
    ombrel::scene::ISceneNode* m_carEndNode = nullptr;    ///< not owned
    ombrel::scene::ISceneNode* m_carStoreNode = nullptr;  ///< not owned
    ombrel::scene::SceneNodePtr m_billboardBatch;
    ombrel::scene::SceneNodePtr m_reflectionBatch;
    ombrel::scene::SceneNodePtr m_lodSwitch;
    std::shared_ptr<RaceCar> m_secondCar;
    ombrel::scene::SceneNodePtr m_secondCarMirror;
    uint8_t m_driverPurgePending = 1;
    std::vector<std::string> m_pendingNames;
    int m_pendingIndex = 0;
    std::string m_sceneArchivePath;
    std::string m_sceneTexArchivePath;
    CarLoadingThread m_carRequest;
    std::unique_ptr<dravo::Task> m_carLoadingTask;  ///< set from queueing until the car is taken
    std::recursive_mutex m_loadedCarMutex;
    std::shared_ptr<RaceCar> m_loadedCar;  ///< guarded by `m_loadedCarMutex`
    std::shared_ptr<RaceCar> m_leavingCar;
    int m_dofState = -1;
    std::vector<std::unique_ptr<BaseScene>> m_subScenes;  ///< index = template index
    int m_loadSceneIndex = 0;
    int m_loadSubStep = 0;
};
