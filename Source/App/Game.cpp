#include "App/Game.h"

#include "App/GameApp.h"
#include "App/MotionFilter2.h"
#include "App/TextInput.h"
#include "Platform/Keyboard.h"
#include "Platform/NewDelegate.h"
#include "Platform/Platform.h"
#include "States/GS_Init.h"
#include "States/LoadingProgress.h"
#include "States/StateMachine.h"
#include "States/SubStatePause.h"

Game* g_game = nullptr;
int g_frameTime = 0;
int64_t g_gameClock = 0;
int g_carLightmapMipSkip = 0;
std::string g_textureFormatFolder = "tex_pvx";
int g_raceTimeSpent = 0;
bool g_raceWon = false;
