/*
 * Defines the globals that scenes share, with their starting values.
 */
#include "Scenes/SceneGlobals.h"

int g_sceneTemplateIndex = -1;
ombrel::core::aabbox3df g_sceneBounds;
TrackCollision* g_trackCollision = nullptr;
bool g_isChallengeRace = false;
int engineSoundBudget = 4;
