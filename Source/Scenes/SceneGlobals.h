#pragma once

#include "ombrel/core/aabbox3d.h"

class TrackCollision;

/// Index of the scene's template: the track in the track list, or the menu scene shown; -1 for none.
extern int g_sceneTemplateIndex;
/// Bounds of the static geometry that the current scene has loaded, over which the culling grids are built.
extern ombrel::core::aabbox3df g_sceneBounds;
/// The current scene's collision geometry; owned by the scene that loaded it.
extern TrackCollision* g_trackCollision;
/// The race being loaded was started from an asynchronous challenge.
extern bool g_isChallengeRace;
/// How many racers' sounds may run at once; set by each race's loading.
extern int engineSoundBudget;
