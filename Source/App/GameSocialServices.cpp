/*
 * Passes the social manager's requests on to the menu layer, so that social code need not know the
 * menus. Most go straight to MenuFreemium and take effect during the call. The main menu's refresh
 * is different, as it only leaves a flag behind, and the last race's coins come from the game.
 */
#include "App/GameSocialServices.h"

#include "App/Game.h"
#include "App/GameOnlineServices.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MainMenu/MenuMain.h"
#include "swfplayer/core/object/ASObject.h"

void GameSocialServices::ShowNoInternetPopUp(const std::string& text)
{
    MenuFreemium::ShowNoInternetPopUp(text);
}

void GameSocialServices::ShowInfoPopup(const std::string& text)
{
    MenuFreemium::ShowInfoPopup(text);
}

void GameSocialServices::ShowNotification(int32_t kind)
{
    MenuFreemium::ShowNotification(kind);
}

void GameSocialServices::ShowSocialBanPopUp(const std::string& text, const std::string& okText,
                                            const std::string& supportText)
{
    // The same pop-up that the online manager opens for a ban that its profile reports.
    GameOnlineServices().ShowSocialBanPopUp(text, okText, supportText);
}

bool GameSocialServices::IsPopUpOpen(const char* name) const
{
    return MenuFreemium::PopUpExist(name);
}

// The text travels in two nested script objects: m_text lies in the message, and the message is
// the LoadingStateText_state member of the object given to the pop-up.
void GameSocialServices::ShowLoggingInState(const std::string& text)
{
    swfplayer::ASObject* message = MenuFreemium::NewScriptObject();
    swfplayer::ASObject* state = MenuFreemium::NewScriptObject();
    // Without both objects the pop-up is not updated at all, so it never receives a half-built
    // state.
    if (!message || !state)
        return;
    message->setMemberByName("m_text", swfplayer::ASValue(swfplayer::String(text)));
    state->setMemberByName("LoadingStateText_state", message);
    MenuFreemium::UpdatePopUp("sns_logging", state);
}

int32_t GameSocialServices::GetLastRacePlacementCurrency() const
{
    // Gives the place's coins alone, without the achievements' bonus that
    // GameTrackingServices::GetPlacementCoins adds.
    return g_game ? g_game->GetPlacementCurrency(g_game->m_finalPlace) : 0;
}

void GameSocialServices::RefreshCurrencyBar()
{
    MenuFreemium::SetFreemiumBarData();
}

void GameSocialServices::RefreshMainMenu()
{
    MenuMain::resyncPending = true;
}
