/*
 * Tells the online code which state the game is in, and opens, refreshes or closes pop-ups for it.
 * Most calls go straight to MenuFreemium. The save conflict and game ban pop-ups are instead
 * created by name, described in script objects and handed over with UpdatePopUp under the same
 * name. Button handlers are passed as strings, so changing one of those strings changes which
 * handler the button reaches.
 */
#include "App/GameOnlineServices.h"

#include "App/Game.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "States/BaseState.h"
#include "swfplayer/core/object/ASObject.h"

namespace
{

// The game ban pop-up uses this constant and the next one as well.
constexpr int32_t kConflictPopUpType = 1;
constexpr double kConflictDesiredState = 1;

swfplayer::ASValue Text(const std::string& text)
{
    return swfplayer::ASValue(swfplayer::String(text));
}

}  // namespace

// -1 stands for no game.
int32_t GameOnlineServices::GetCurrentStateId() const
{
    return g_game ? g_game->GetCurrentStateId() : -1;
}

// An empty name means that there is no game or no current state.
std::string GameOnlineServices::GetCurrentStateName() const
{
    BaseState* state = g_game ? g_game->GetCurrentState() : nullptr;
    return state ? state->GetName() : std::string();
}

bool GameOnlineServices::IsInMenus() const
{
    return g_game && g_game->IsInMenus();
}

void GameOnlineServices::ShowConnectionErrorPopUp(const std::string& text, const std::string& okText)
{
    MenuFreemium::ShowConnectionErrorPopUp(text.c_str(), okText.c_str());
}

void GameOnlineServices::RefreshConnectionErrorPopUp()
{
    MenuFreemium::ResetConnectionErrorPopUp();
}

void GameOnlineServices::CloseConnectionErrorPopUp()
{
    MenuFreemium::CloseConnectionErrorPopUp();
}

void GameOnlineServices::ShowNoInternetPopUp(const std::string& text)
{
    MenuFreemium::ShowNoInternetPopUp(text);
}

void GameOnlineServices::ShowSaveConflictPopUp(const std::string& text, const std::string& onlineText,
                                               const std::string& deviceText)
{
    // The pop-up is created first and gets its content at the end, when UpdatePopUp finds it by
    // this name.
    MenuFreemium::CreateNewPopUp("save_file_conflict", kConflictPopUpType);
    swfplayer::ASObject* content = MenuFreemium::NewScriptObject();
    if (!content)
        return;
    swfplayer::ASObject* left = MenuFreemium::NewScriptObject();
    left->setMemberByName("m_onClickFunction", Text("CBUseOnlineSaveSameDevice"));
    left->setMemberByName("m_text", Text(onlineText));
    content->setMemberByName("LeftButton_state", left);
    swfplayer::ASObject* right = MenuFreemium::NewScriptObject();
    right->setMemberByName("m_onClickFunction", Text("CBUseDeviceSaveSameDevice"));
    right->setMemberByName("m_text", Text(deviceText));
    content->setMemberByName("RightButton_state", right);
    // The negative action has the same handler as the right button, so the online save is used
    // only through the left one.
    content->setMemberByName("NegativeActionFunction", Text("CBUseDeviceSaveSameDevice"));
    swfplayer::ASObject* body = MenuFreemium::NewScriptObject();
    body->setMemberByName("m_text", Text(text));
    content->setMemberByName("NormalStateText_state", body);
    content->setMemberByName("m_desiredState", swfplayer::ASValue(kConflictDesiredState));
    MenuFreemium::UpdatePopUp("save_file_conflict", content);
}

void GameOnlineServices::RefreshCurrencyBar()
{
    MenuFreemium::SetFreemiumBarData();
}

void GameOnlineServices::ShowGameBanPopUp(const std::string& text, const std::string& supportText)
{
    MenuFreemium::CreateNewPopUp("banned_from_game", kConflictPopUpType);
    swfplayer::ASObject* content = MenuFreemium::NewScriptObject();
    if (!content)
        return;
    swfplayer::ASObject* ok = MenuFreemium::NewScriptObject();
    ok->setMemberByName("m_text", Text(supportText));
    ok->setMemberByName("m_onClickFunction", Text("CBCustomerSupport"));
    swfplayer::ASObject* body = MenuFreemium::NewScriptObject();
    body->setMemberByName("m_text", Text(text));
    // The text "undefined" stands where the conflict pop-up names a handler; the only handler
    // named here is the one on the button.
    content->setMemberByName("NegativeActionFunction", Text("undefined"));
    content->setMemberByName("m_desiredState", swfplayer::ASValue(kConflictDesiredState));
    content->setMemberByName("NormalStateText_state", body);
    content->setMemberByName("OkButton_state", ok);
    MenuFreemium::UpdatePopUp("banned_from_game", content);
}

void GameOnlineServices::CloseGameBanPopUp()
{
    // Tested first, so a caller may ask for the close without knowing whether the pop-up was ever
    // shown.
    if (MenuFreemium::PopUpExist("banned_from_game"))
        MenuFreemium::ClosePopUp("banned_from_game");
}

void GameOnlineServices::ShowSocialBanPopUp(const std::string& text, const std::string& okText,
                                            const std::string& supportText)
{
    // Unlike the two pop-ups above, this one fits into a single CreatePopUp call. The last
    // argument repeats the first button's handler, and the third pair of text and handler stays
    // empty as there are two buttons.
    constexpr int32_t kTwoButtons = 2;
    MenuFreemium::CreatePopUp("banned_from_social", okText, "CBBannedFromSocialBtnOk", supportText, "CBCustomerSupport",
                              "", "", text, kTwoButtons, "CBBannedFromSocialBtnOk");
}
