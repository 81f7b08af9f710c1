#pragma once

#include "ombrel/core/vector3d.h"

#include <array>
#include <cstdint>

/// What a camera preset makes the camera do; the first field of a preset row.
enum class CameraBehaviour : int32_t
{
    PreparedSceneCamera = -2,  ///< As SceneCamera, after the scene has prepared; also marks an override row.
    DebugFly = 0,
    SceneCamera = 1,  ///< A camera node of the scene file, with the scene's animation.
    DebugOrbit = 2,
    Race = 3,
    Still = 4,
    HighDebugFly = 5,
    LookAtPlayer = 6,
    RaceFromIntro = 7,  ///< Becomes Race when it is set up.
    Replay = 8,
    UprightSceneCamera = 11,  ///< A scene-file camera whose up vector is reset every frame.
    Cinematic = 12,
};

/// The rows of the view table. The values are those of the game's profile and replays; only some are the player's.
namespace ViewMode
{
inline constexpr int32_t Default = 0;
inline constexpr int32_t Cockpit = 1;
inline constexpr int32_t ChaseNear = 3;
inline constexpr int32_t ChaseFar = 4;
inline constexpr int32_t Side = 5;
inline constexpr int32_t Bumper = 6;
inline constexpr int32_t HighNear = 7;
inline constexpr int32_t HighFar = 8;
inline constexpr int32_t FirstReplayView = 9;
inline constexpr int32_t LastReplayView = 20;
inline constexpr int32_t Zone = 21;  ///< A fixed camera beside the road; its placement comes from the zone.
inline constexpr int32_t Interior = 22;
inline constexpr int32_t None = 23;  ///< No view; also holds the start-up copy of the cockpit row.
inline constexpr int32_t Count = 24;

/// The views that stand on the followed car itself, rather than off it.
constexpr bool IsOnCar(int32_t mode)
{
    return mode == Cockpit || mode == Bumper || mode == Interior;
}
}  // namespace ViewMode

/// One row of the preset table: what the camera is on one screen of the game.
struct CameraPreset
{
    CameraBehaviour behaviour = CameraBehaviour::DebugFly;
    const char* cameraNodeName = nullptr;  ///< Scene-file node below which the camera is found; null: the first.
    const char* animationName = nullptr;   ///< Animation of the scene to play when the preset is applied.
    bool loop = false;
    bool flag = false;  ///< Set in the last row only; the camera does not read it.
    float speed = 1.0f;
    int32_t previousPresetIndex = 0;  ///< Override rows: the preset that must have been applied last.
    int32_t overriddenRow = 0;        ///< Override rows: the row replaced.
};

/// One row of the view table. Lengths in metres, angles in degrees, in the frame of the followed car: x to its side,
/// y up, z along its heading.
struct CameraView
{
    float fov = 75.0f;  ///< Vertical.
    float tilt = 0.0f;  ///< The up vector's turn in the world x-y plane.
    ombrel::core::vector3df positionOffset;
    ombrel::core::vector3df targetOffset;
    ombrel::core::vector3df lookBackOffset;  ///< Added to the position while the look-back view shows.
    bool selectable = false;                 ///< The player's camera button may choose this view.
    int32_t sourceMode = 0;                  ///< The transition source mode when the current mode is None.
};

inline constexpr int kCameraPresetCount = 8;
/// The preset index of a state that names none.
inline constexpr int32_t kNoCameraPreset = -1;

const CameraPreset& GetCameraPreset(int32_t index);
const std::array<CameraPreset, kCameraPresetCount>& GetCameraPresets();
/// The override row for a request, or null. None of the rows is one.
const CameraPreset* FindCameraPresetOverride(const CameraPreset* requested);
/// The preset index of the state that was current when a preset was last applied.
int32_t GetLastAppliedPresetIndex();
void SetLastAppliedPresetIndex(int32_t index);

/// The view table, process-wide. Only the cockpit row changes after start-up.
std::array<CameraView, ViewMode::Count>& GetCameraViews();
/// Row `mode`; a mode outside the table gives row 0.
const CameraView& GetCameraView(int32_t mode);
/// Puts every row back to its start-up values.
void ResetCameraViews();
