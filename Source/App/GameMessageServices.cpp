/*
 * Carries the message manager's requests to the menus and to the global game. Without a game,
 * IsInMenus answers false and ReturnToStart does nothing; the pop-up and currency bar calls do not
 * consult the game.
 */
#include "App/GameMessageServices.h"

#include "App/Game.h"
#include "Menus/Freemium/MenuFreemium.h"

namespace
{

/// The currency bar's pop-up kind of the inbox's messages.
constexpr int32_t kMessagePopUp = 2;

}  // namespace

bool GameMessageServices::IsInMenus() const
{
    return g_game && g_game->IsInMenus();
}

void GameMessageServices::ShowMessagePopup(const std::string& text, int32_t titleKind)
{
    MenuFreemium::ShowCustomerCarePopUp(text.c_str(), titleKind, kMessagePopUp);
}

void GameMessageServices::RefreshCurrencyBar()
{
    MenuFreemium::SetFreemiumBarData();
}

void GameMessageServices::ReturnToStart()
{
    if (g_game)
        g_game->ChangeState(eMenus::Init, 1);
}
