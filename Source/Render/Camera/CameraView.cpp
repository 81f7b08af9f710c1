/*
 * Holds two process-wide tables: the constant camera presets and the views, which have a constant
 * start-up copy and a live copy that callers may edit. Lookups by number fall back to row 0 when
 * the number is outside the table, so they always return a usable reference. The index of the last
 * applied preset is kept beside them, because the search for an override row depends on it.
 * Nothing here takes a lock, so callers on several threads must arrange their own order.
 */
#include "Render/Camera/CameraView.h"

namespace
{

using ombrel::core::vector3df;

// The place of a row is its preset index, so rows must not be reordered. The array would accept a
// missing row without an error and fill the end with default presets, which are DebugFly.
constexpr std::array<CameraPreset, kCameraPresetCount> kPresets{{
    {CameraBehaviour::DebugFly, nullptr, nullptr, false, false, 1.0f, 0, 0},
    {CameraBehaviour::UprightSceneCamera, "main_camera_node", "main_anim", true, false, 1.0f, 0, 0},
    {CameraBehaviour::SceneCamera, "carselection_camera_node", nullptr, false, false, 1.0f, 0, 0},
    {CameraBehaviour::SceneCamera, "timelimited_camera_node", "showroom_clip_1", false, false, 1.0f, 0, 0},
    {CameraBehaviour::SceneCamera, "showroom_camera_node", "showroom_clip_1", false, false, 1.0f, 0, 0},
    {CameraBehaviour::SceneCamera, "bracket_camera_node", nullptr, false, false, 1.0f, 0, 0},
    {CameraBehaviour::Race, nullptr, nullptr, false, false, 1.0f, 0, 0},
    {CameraBehaviour::Replay, nullptr, nullptr, false, true, 1.0f, 0, 0},
}};

constexpr CameraView Row(float fov, float tilt, vector3df position, vector3df target, vector3df lookBack,
                         bool selectable)
{
    return {fov, tilt, position, target, lookBack, selectable, 0};
}

/// Row 23 repeats row 1, so that the start-up cockpit values survive a car's own.
constexpr std::array<CameraView, ViewMode::Count> MakeViews()
{
    // The order must match the ViewMode constants. Modes 1, 3, 4, 6 and 22 are selectable; 6 and
    // 22 also carry a look-back offset, which for 6 moves the camera from z 0.6 to 1.6.
    std::array<CameraView, ViewMode::Count> views{{
        Row(75, 0, {0, 1.0f, 0.5f}, {0, 0, 3.0f}, {}, false),
        Row(60, 0, {0.345f, 1.07f, -0.02f}, {0.5f, 1.25f, 10.0f}, {}, true),
        Row(75, 0, {0, 1.6f, -0.4f}, {0, 0, 3.0f}, {}, false),
        Row(58, 0, {0, 1.9f, -3.3f}, {0, 1.0f, 5.75f}, {}, true),
        Row(58, 0, {0, 2.45f, -5.0f}, {0, 2.0f, 5.75f}, {}, true),
        Row(75, 0, {0.6f, 1.0f, -0.7f}, {0.3f, 0.9f, 3.1f}, {}, false),
        Row(75, 0, {0, 1.0f, 0.6f}, {0, 0.55f, 2.4f}, {0, 0, 1.0f}, true),
        Row(75, 0, {0, 10.0f, 0}, {0, 1.4f, 1.0f}, {}, false),
        Row(75, 0, {0, 30.0f, 0}, {0, 1.4f, 10.0f}, {}, false),
        Row(58, 0, {0, 0.4f, -3.5f}, {0, 1.0f, -1.0f}, {}, false),
        Row(80, -15, {-1.7f, 0.7f, -2.4f}, {-0.7f, 0.5f, 3.1f}, {}, false),
        Row(85, 0, {1.5f, 0.5f, -2.5f}, {-2.5f, 0.75f, 3.2f}, {}, false),
        Row(75, 0, {-2.0f, 1.0f, 2.5f}, {5.0f, 1.4f, -4.4f}, {}, false),
        Row(75, 0, {10.0f, 2.0f, 3.0f}, {0, 1.5f, 0}, {}, false),
        Row(75, 0, {0, 2.0f, -3.8f}, {0, 1.4f, 5.75f}, {}, false),
        Row(75, 0, {0, 1.4f, 6.9f}, {0, 0, -3.0f}, {}, false),
        Row(75, 0, {0, 0.9f, 12.0f}, {0, 0, -3.0f}, {}, false),
        Row(75, 0, {0, 2.5f, 5.5f}, {0, 1.1f, -1.0f}, {}, false),
        Row(75, 0, {0, 0.5f, 5.5f}, {0, 2.1f, -1.0f}, {}, false),
        Row(75, 0, {-2.0f, 1.0f, 4.5f}, {1.0f, 1.0f, 0}, {}, false),
        Row(75, 0, {3.0f, 1.5f, 6.5f}, {-2.0f, 1.1f, 0}, {}, false),
        Row(75, 0, {}, {}, {}, false),
        Row(75, 0, {0, 0.35f, 0.5f}, {0, 1.4f, 24.0f}, {0, 0, 1.5f}, true),
        {},
    }};
    // Must follow the list, since it reads the finished row 1. The selectable flag is copied too,
    // so a loop over selectable rows also meets this one.
    views[ViewMode::None] = views[ViewMode::Cockpit];
    return views;
}

constexpr std::array<CameraView, ViewMode::Count> kStartupViews = MakeViews();

// The live copy. Edits go here and leave kStartupViews intact for ResetCameraViews.
std::array<CameraView, ViewMode::Count> g_views = kStartupViews;
int32_t g_lastAppliedPresetIndex = 0;

}  // namespace

const CameraPreset& GetCameraPreset(int32_t index)
{
    // This also catches kNoCameraPreset: -1 gives row 0, the debug fly camera.
    if (index < 0 || index >= kCameraPresetCount)
        index = 0;
    return kPresets[static_cast<size_t>(index)];
}

const std::array<CameraPreset, kCameraPresetCount>& GetCameraPresets()
{
    return kPresets;
}

// An override row replaces the requested one only after a certain preset: with overriddenRow 1 and
// previousPresetIndex 5 it stands in for row 1 when the last applied index is 5, and otherwise the
// search goes on.
const CameraPreset* FindCameraPresetOverride(const CameraPreset* requested)
{
    for (const CameraPreset& row : kPresets)
    {
        if (row.behaviour != CameraBehaviour::PreparedSceneCamera || row.overriddenRow < 0 ||
            row.overriddenRow >= kCameraPresetCount)
            continue;
        // Compared by address, so the request must point into this table, as the result of
        // GetCameraPreset does; a copy of a row would not match.
        if (&kPresets[static_cast<size_t>(row.overriddenRow)] == requested &&
            row.previousPresetIndex == g_lastAppliedPresetIndex)
            return &row;
    }
    return nullptr;
}

int32_t GetLastAppliedPresetIndex()
{
    return g_lastAppliedPresetIndex;
}

// Stored without a range check, which does no harm to the search above, as the value is compared
// and not used as a subscript.
void SetLastAppliedPresetIndex(int32_t index)
{
    g_lastAppliedPresetIndex = index;
}

std::array<CameraView, ViewMode::Count>& GetCameraViews()
{
    return g_views;
}

// The reference points into the live table, so it shows later edits and resets.
const CameraView& GetCameraView(int32_t mode)
{
    if (mode < 0 || mode >= ViewMode::Count)
        mode = ViewMode::Default;
    return g_views[static_cast<size_t>(mode)];
}

void ResetCameraViews()
{
    // Assigned in place, so references handed out earlier stay valid and see the start-up values.
    g_views = kStartupViews;
}
