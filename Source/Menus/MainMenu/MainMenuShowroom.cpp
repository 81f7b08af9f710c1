// What the main menu asks of the menu scene behind it and of the car dealer: a series' cars lined up, the showroom
// car, and the dealer's filter.

#include "Menus/MainMenu/MainMenuCallbacks.h"
#include "Menus/MainMenu/MenuMain.h"

#include "App/Game.h"
#include "Data/GameDataManager.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Online/CAdLinkHandler.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Scenes/MenuScene.h"
#include "swfplayer/core/function/FunctionCall.h"

namespace mainmenu
{

namespace
{

/// The scene behind the menus, unless it is none or a track.
MenuScene* CurrentMenuScene()
{
    return g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr;
}

}  // namespace

void SetBracketScene(const FunctionCall& call)
{
    MenuScene* scene = CurrentMenuScene();
    if (!scene)
        return;
    const int32_t bracketId = IntArg(call, 0);
    std::vector<int32_t> cars;
    if (GameDataManager::GetInstance().GetBracket(bracketId).m_carIds.empty())
        cars.push_back(GetCurrentProfile().GetOwnedCarInBracket(bracketId));
    else
        MenuMain::GetBracketCarOrder(bracketId, cars);
    scene->SetBracketLineup(cars);
}

void ChangeCarCameraNode(const FunctionCall& call)
{
    if (MenuScene* scene = CurrentMenuScene())
    {
        if (call.arg(0).toBool())
            scene->NextBracketCar();
        else
            scene->PreviousBracketCar();
    }
}

void ShowBracketCarSelect(const FunctionCall& call)
{
    if (MenuScene* scene = CurrentMenuScene())
    {
        if (call.arg(0).toBool())
            scene->EnterBracketView();
        else
            scene->PlaceBracketCars();
    }
}

void OpenCarDealerWithBracketFilter(const FunctionCall&)
{
    MenuCarSelect::m_carDealerFilter = CarFilter{.specificBracketID = MenuMain::m_selectedBracketId};
}

void MainMenuPromoShowCar(const FunctionCall& call)
{
    constexpr int32_t kCarDealer = 24;
    MenuCarSelect::m_carDealerFilter = CarFilter{.specificCarID = IntArg(call, 0)};
    // The link handler takes the player there at its next update, outside the movie's call.
    if (CAdLinkHandler* links = CAdLinkHandler::FindInstance())
        links->setPendingJump(kCarDealer);
}

}  // namespace mainmenu

void MenuMain::ShowCurrentCarInShowroom()
{
    if (MenuScene* scene = mainmenu::CurrentMenuScene())
        scene->ShowCarFromList(GetCurrentProfile().GetCurrentCarIndex());
}

namespace
{

/// What the menu scene tells the main menu while it is loaded.
class MainMenuSceneHooks final : public MenuScene::MenuHooks
{
public:
    void SetBracketCarContext(int index, bool lineupChanged) override
    {
        MenuMain::SetBracketCarContext(index, lineupChanged);
    }
    bool IsInBracketCarSelectState() const override { return MenuMain::IsInBracketCarSelectState(); }
};

MainMenuSceneHooks s_sceneHooks;

}  // namespace

void MenuMain::HearMenuScene(bool listening)
{
    MenuScene::SetMenuHooks(listening ? &s_sceneHooks : nullptr);
}
