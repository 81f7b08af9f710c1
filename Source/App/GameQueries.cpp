/*
 * Answers questions about what the game is showing, and holds small helpers for motion, prices and
 * the fade picture. The state is examined in two ways: by the state machine's current id, and by
 * comparing the top state's name with the fixed lists below. IsInMenus rests on the names and
 * means neither loading nor racing, so a new state counts as a menu until its name is listed. For
 * the fade, SetFadeTexture stores the picture, EnableTextureFade restarts its time and
 * DrawFadeTexture paints it.
 */
#include "App/Game.h"

#include "App/Device/MotionFilter2.h"
#include "Data/CarManager.h"
#include "Data/MiscItemsManager.h"
#include "Menus/Callbacks/OnlinePurchases.h"
#include "Menus/MenuManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Camera/Camera.h"
#include "Scenes/BaseScene.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr const char* kLoadingStates[] = {"GS_MenuMain_Load", "GS_Race_Load", "GS_Init", "GS_Video",
                                          "GS_UniversalLogo"};
constexpr const char* kRaceStates[] = {"GS_Race",     "GS_IGM",        "GS_ConnectionLost", "GS_Outro",
                                       "GS_Tutorial", "GS_IGTutorial", "GS_Debrief",        "GS_DebriefMP"};

// The array is taken by reference so that N follows the list; a name can be added without keeping
// a count in step.
template <size_t N>
bool TopStateIsOneOf(Game& game, const char* const (&names)[N])
{
    for (const char* name : names)
        if (game.IsCurrentState(name))
            return true;
    return false;
}

}  // namespace

// State queries

int Game::GetCurrentStateId()
{
    return GetStateMachine().GetCurrentId();
}

// Gives null for ids below 1 and from kMenuCount up, so the table is only asked for ids inside
// that range. Callers must test the result.
const MenuDesc* Game::GetCurrentMenuDesc()
{
    const int id = GetCurrentStateId();
    if (id <= 0 || id >= kMenuCount)
        return nullptr;
    return &GetMenuDesc(id);
}

StateConfig& Game::GetCurrentStateConfig()
{
    return GetStateConfig(GetCurrentStateId());
}

// Compares the text exactly, case included. A null name or the lack of a top state gives false.
bool Game::IsCurrentState(const char* name)
{
    const BaseState* top = GetStateMachine().GetTopState();
    return top && name && std::strcmp(top->GetName(), name) == 0;
}

bool Game::IsLoadingState()
{
    return TopStateIsOneOf(*this, kLoadingStates);
}

bool Game::IsRaceState()
{
    return TopStateIsOneOf(*this, kRaceStates);
}

// With no top state both name tests fail, so the answer is true.
bool Game::IsInMenus()
{
    return !IsLoadingState() && !IsRaceState();
}

void Game::ShowOverlayMenu(int id)
{
    StateMachine& machine = GetStateMachine();
    // Both paths below unwind the menu stack first, before the state machine moves to id.
    GetMenuManager().PopMenuStackTo(static_cast<eMenus>(id));
    // Leaving an overlay returns to the state below it; pushing a second copy of that state would leave two races on
    // the stack.
    if (machine.IsOverlayState(machine.GetCurrentId()))
        machine.ReturnToState(id);
    else
        machine.ChangeState(id);
}

bool Game::IsRacing()
{
    return GetCurrentStateId() == ToInt(eMenus::Racing);
}

// Stricter than IsRacing: the racing state can be current while the scene is missing or the race
// is not running.
bool Game::IsRaceRunning()
{
    return IsRacing() && m_currentScene && m_raceRunning;
}

// Returns false without a scene or camera, and otherwise whether the camera reported a non-zero
// result for the touch.
bool Game::OrbitCamera(ombrel::core::vector3df delta, int a, int b, int c)
{
    Camera* camera = m_currentScene ? m_currentScene->GetCamera().get() : nullptr;
    return camera && camera->ApplyTouchOrbit(delta, a, b, c) != 0;
}

// Motion

ombrel::core::vector3df Game::GetSecondFilterVector()
{
    const MotionFilter2& filter = GetMotionFilter2();
    return {filter.x, filter.y, filter.z};
}

float Game::GetSecondFilterAngleZX()
{
    return GetMotionFilter2().angleZX;
}

ombrel::core::vector3df Game::GetMotionFilterVector()
{
    const MotionFilter& filter = GetMotionFilter();
    return {filter.x, filter.y, filter.z};
}

void Game::RegisterPrice(int itemId, int priceType, int priceValue, std::string itemKey, int tier)
{
    // Items registered here are of the first category, bought outright and kept.
    if (PriceManager* prices = PriceManager::FindInstance())
    {
        prices->SetPrice(itemId, static_cast<ePriceType>(priceType), priceValue);
        prices->RegisterItem(itemKey, itemId, eItemKind::Car, tier, false, true);
    }
}

// Fade texture

void Game::EnableTextureFade(bool on)
{
    m_textureFade = on;
    // Reset on switching off as well as on, so enabling a fade that is already running starts it
    // over.
    m_textureFadeElapsed = 0.0f;
}

void Game::SetFadeTexture(boost::intrusive_ptr<ombrel::video::ITexture> texture)
{
    m_fadeTexture = std::move(texture);
}

void Game::DrawFadeTexture(int alpha)
{
    if (!m_fadeTexture || !m_device)
        return;
    ombrel::video::IVideoDriver* driver = m_device->getVideoDriver();
    ombrel::video::C2DDriver* driver2D = m_device->get2DDriver();
    if (!driver || !driver2D)
        return;
    const ombrel::core::rect<int> source(0, 0, static_cast<int>(m_fadeTexture->getWidth()),
                                         static_cast<int>(m_fadeTexture->getHeight()));
    // An alpha outside the range is limited, not wrapped: 300 draws as 255 and -20 as 0.
    const ombrel::video::SColor colour(255, 255, 255, std::clamp(alpha, 0, 255));
    // The early returns all lie above this call, so a 2D scene that is begun here is also ended.
    driver->beginScene2D();
    driver2D->draw2DImage(m_fadeTexture, {0, 0}, source, nullptr, colour, false);
    driver->endScene2D();
}

// Other queries

bool Game::UsesDefaultUnits()
{
    return GetCurrentProfile().GetUnits() == 0;
}

// Both arguments are flags held in ints: any value but 0 counts as true.
int Game::GetChallengePrice(int pro, int option)
{
    return GetChallengeEntryPrice(pro != 0, option != 0);
}
