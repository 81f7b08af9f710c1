// What the player sees of a social log-in and of the account link that follows it, in the "sns_logging" pop-up:
// progress, questions, the choice between the online save and the device's, errors, and the connection at the end.

#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuIds.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/object/ASObject.h"

#include <string>

namespace
{

// MenuFreemium.cpp addresses this pop-up by the same literal when it shows a message in it or
// closes it, so the two spellings must stay equal.
constexpr const char* kLoggingPopUp = "sns_logging";
constexpr const char* kIrreversablePopUp = "sns_logging_irreversable";
constexpr int32_t kPopUpType = 1;
// Values for m_desiredState: 1 goes with the texts and buttons of a question or notice, 2 with the
// progress text. MenuFreemium.cpp uses the same 1, and 3 to close.
constexpr double kNormalState = 1;
constexpr double kLoadingState = 2;
// A text id is the pack number times 65536 plus the entry: 196608 is 3 * 65536 + 0, and 262166 is
// 4 * 65536 + 22.
constexpr int kOkText = 196608;
constexpr int kConfirmText = 262166;
constexpr int kDeclineText = 262167;
// The location tracking receives when there is no social manager to supply the pending log-in
// action.
constexpr int32_t kConnectionLocation = 52018;

// Returns an empty string when the string manager or the text is missing, so callers can build on
// the result without a null check.
std::string GameText(int id)
{
    const char* text = g_stringManager ? g_stringManager->GetText(id) : nullptr;
    return text ? text : "";
}

swfplayer::ASValue Text(const std::string& text)
{
    return swfplayer::ASValue(swfplayer::String(text));
}

// Gives null when the bar has no player to own the object; the callers here have already obtained
// a state object, which shows that it has one.
swfplayer::ASObject* TextObject(const std::string& text)
{
    swfplayer::ASObject* object = MenuFreemium::NewScriptObject();
    if (object)
        object->setMemberByName("m_text", Text(text));
    return object;
}

// The handler is sent as a function name, which the script calls on a click; no native pointer
// crosses into the movie.
swfplayer::ASObject* ButtonObject(const std::string& text, const std::string& handler)
{
    swfplayer::ASObject* object = TextObject(text);
    if (object)
        object->setMemberByName("m_onClickFunction", Text(handler));
    return object;
}

// Every step of ExecuteSocialAction that waits for the network or the player sets this flag, and
// the closing steps clear it. Without an online manager the call does nothing.
void SetLoginInProgress(bool inProgress)
{
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setSnsLoginInProgress(inProgress);
}

/// A state object of the pop-up, or nothing when the bar is not loaded.
swfplayer::ASObject* NewState(const char* popUp, bool create)
{
    // The pop-up has to exist before a state is sent to it. With create false the caller relies on
    // an earlier step having opened one of this name.
    if (create)
        MenuFreemium::CreateNewPopUp(popUp, kPopUpType);
    return MenuFreemium::NewScriptObject();
}

// With withState false only the progress text is replaced and m_desiredState is left out, which
// suits a pop-up that is already in its loading state.
void ShowLoading(int text, bool create, bool withState)
{
    swfplayer::ASObject* state = NewState(kLoggingPopUp, create);
    if (!state)
        return;
    if (withState)
        state->setMemberByName("m_desiredState", swfplayer::ASValue(kLoadingState));
    state->setMemberByName("LoadingStateText_state", TextObject(GameText(text)));
    MenuFreemium::UpdatePopUp(kLoggingPopUp, state);
}

// A null negativeAction leaves NegativeActionFunction out of the state. The save choice uses this,
// because both of its answers pick a save and neither stands for cancelling.
void ShowQuestion(const char* popUp, bool create, const std::string& question, const std::string& left,
                  const char* leftHandler, const std::string& right, const char* rightHandler,
                  const char* negativeAction)
{
    swfplayer::ASObject* state = NewState(popUp, create);
    if (!state)
        return;
    state->setMemberByName("m_desiredState", swfplayer::ASValue(kNormalState));
    state->setMemberByName("NormalStateText_state", TextObject(question));
    state->setMemberByName("LeftButton_state", ButtonObject(left, leftHandler));
    state->setMemberByName("RightButton_state", ButtonObject(right, rightHandler));
    // An empty object, with no text and no handler, takes the OK button's place, since the same
    // pop-up may have shown one for an earlier notice.
    state->setMemberByName("OkButton_state", MenuFreemium::NewScriptObject());
    if (negativeAction)
        state->setMemberByName("NegativeActionFunction", Text(negativeAction));
    MenuFreemium::UpdatePopUp(popUp, state);
}

// Declining and the negative action share one handler, so leaving the question either way cancels
// the link.
void ShowLinkQuestion(int text, bool create)
{
    ShowQuestion(kLoggingPopUp, create, GameText(text), GameText(kConfirmText), "CBLoginSNSConfirmed",
                 GameText(kDeclineText), "CBLoginSNSCanceled", "CBLoginSNSCanceled");
}

/// The question of which save to keep, with the online save's figures filled in.
void ShowSaveChoice(int text)
{
    // The figures are read from the online slot at this moment, so that slot must already hold the
    // downloaded save when the choice is shown.
    const ProfileSaveManager::SaveSummary online = ProfileSaveManager::ReadSaveSummary(ProfileSaveManager::kOnlineSlot);
    std::string body = GameText(text);
    ReplaceFirst(body, "%star_amount%", std::to_string(online.totalStars));
    ReplaceFirst(body, "%cash_amount%", std::to_string(online.cash));
    ReplaceFirst(body, "%coin_amount%", std::to_string(online.coins));
    ReplaceFirst(body, "%cars_amount%", std::to_string(online.carsOwned));
    constexpr const char* kIconSize = "width='32' height='32'";
    ReplaceFirst(body, "%stars_icon%", MakeImageTag("gp_ico_stars.NOMIPMAP.tga", kIconSize));
    ReplaceFirst(body, "%cash_icon%", MakeImageTag("gp_ico_cash.NOMIPMAP.tga", kIconSize));
    ReplaceFirst(body, "%coins_icon%", MakeImageTag("gp_ico_coins.NOMIPMAP.tga", kIconSize));
    ReplaceFirst(body, "%car_icons%", MakeImageTag("gp_ico_cars.NOMIPMAP.tga", kIconSize));
    ShowQuestion(kLoggingPopUp, true, body, GameText(196712), "CBUseOnlineSave", GameText(196713), "CBUseDeviceSave",
                 nullptr);
}

/// An error or a notice with an OK button that closes the pop-up.
void ShowNotice(const std::string& text, bool create, bool emptyLoadingText)
{
    swfplayer::ASObject* state = NewState(kLoggingPopUp, create);
    if (!state)
        return;
    state->setMemberByName("m_desiredState", swfplayer::ASValue(kNormalState));
    state->setMemberByName("NormalStateText_state", TextObject(text));
    // A notice may follow a progress step in the same pop-up; the empty text replaces the progress
    // line that step left behind.
    if (emptyLoadingText)
        state->setMemberByName("LoadingStateText_state", TextObject(""));
    state->setMemberByName("OkButton_state", ButtonObject(GameText(kOkText), "PopUp_SendCloseMessage"));
    state->setMemberByName("LeftButton_state", MenuFreemium::NewScriptObject());
    state->setMemberByName("RightButton_state", MenuFreemium::NewScriptObject());
    state->setMemberByName("NegativeActionFunction", Text("PopUp_SendCloseMessage"));
    MenuFreemium::UpdatePopUp(kLoggingPopUp, state);
}

// The number goes into the text's %error_code% mark: 0 for a failure in the open pop-up
// (0x120009), 1 for one that opens its own (0x12000E).
void ShowError(int32_t errorNumber, bool create, bool emptyLoadingText)
{
    std::string text = GameText(197039);
    ReplaceFirst(text, "%error_code%", std::to_string(errorNumber));
    ShowNotice(text, create, emptyLoadingText);
}

// Goes through the pop-up's message form, which does not create it and whose OK button calls
// CBOnSNSPopUpOkButtonClicked instead of merely sending the close message.
void ShowMessage(int text)
{
    MenuFreemium::ShowSnsMessagePopUp(GameText(text).c_str());
}

// There is one current menu, so at most one of these two calls reaches its list; on another screen
// neither does anything.
void ReopenFriendLists()
{
    MenuFreemium::InvokeIfCurrentState(7, kMovieMainMenu, "menu_crew", "openFriendsList");
    MenuFreemium::InvokeIfCurrentState(56, kMovieFreemiumBar, "pop_up_Friends", "hideList");
}

/// The network is connected to the account: the profile, the achievements, the friends and tracking hear of it.
void OnNetworkConnected(bool shown)
{
    // May be null; each later use tests it, so that the rest of the bookkeeping still runs without
    // a social manager.
    CSocialManager* social = CSocialManager::FindInstance();
    if (COnlineManager::HasInstance())
    {
        COnlineManager& online = COnlineManager::GetInstance();
        // The log-in flag falls before the pending network is recorded as the connected one, which
        // ends the flow that the earlier steps kept open.
        online.setSnsLoginInProgress(false);
        online.setConnectedToSns(online.getPendingLinkNetwork());
        if (online.getPendingLinkNetwork() == static_cast<int32_t>(ESocialNetwork::GameCenter) && social)
            social->requestFacebookFriends();
    }
    // Only the notice and the refresh of the visible menu depend on this; a silent connection
    // still updates achievements, friends and tracking below.
    if (shown)
    {
        ShowNotice(GameText(196826), true, true);
        MenuFreemium::InvokeIfCurrentState(7, kMovieMainMenu, "menu_crew", "openFriendsList");
        MenuFreemium::InvokeIfCurrentState(41, kMovieIGM, "menu_photo", "initMenu");
    }
    // Without an online manager the link keeps its default values, and those are what the social
    // and tracking calls below receive.
    COnlineManager::PendingLink link;
    if (COnlineManager::HasInstance())
    {
        link = COnlineManager::GetInstance().getPendingLink();
        AchievementsManager::GetInstance().OnNetworkLinked(static_cast<ESocialNetwork>(link.network));
    }
    int32_t location = kConnectionLocation;
    std::string userName;
    if (social)
    {
        social->sendPendingWallPost();
        social->refreshFriends();
        // The action that led to the log-in replaces the default location, so tracking can tell
        // where the connection was started.
        location = social->getPendingLoginAction();
        userName = social->getNetworkUserName(static_cast<ESocialNetwork>(link.network));
    }
    // The method is static, yet it is called only when a tracking manager exists.
    if (CTrackingManager::FindInstance())
        CTrackingManager::trackSocialConnection(link.network, link.userName, userName, location);
}

}  // namespace

namespace freemium
{

// Returns true for each id it knows, even if a missing manager left little to do, so
// OnDelayedAction stops there. False passes the action on to that method's own switch.
bool ExecuteSocialAction(const BaseMenuDeleayedActions::DelayedAction& action)
{
    CSocialManager* social = CSocialManager::FindInstance();
    switch (action.m_id)
    {
    case 0x120000:
        SetLoginInProgress(true);
        ShowLoading(262224, true, true);
        return true;
    // This and the next two steps end the attempt with a message in the pop-up that is already
    // open, since ShowMessage does not create one.
    case 0x120001:
        SetLoginInProgress(false);
        ShowMessage(196824);
        ReopenFriendLists();
        return true;
    case 0x120002:
        SetLoginInProgress(false);
        if (social)
            social->requestFacebookFriends();
        ShowMessage(196825);
        return true;
    case 0x120003:
        SetLoginInProgress(false);
        // The network to log out of is the one of the pending link, so without an online manager
        // the logout is skipped while the message still appears.
        if (social && COnlineManager::HasInstance())
        {
            social->logout(static_cast<ESocialNetwork>(COnlineManager::GetInstance().getPendingLinkNetwork()));
            social->requestFacebookFriends();
        }
        ShowMessage(197037);
        ReopenFriendLists();
        return true;
    case 0x120004:
    case 0x120005:
        SetLoginInProgress(true);
        // Id 0x120004 asks with text 197038 in the open pop-up; 0x120005 asks with text 197043 and
        // first creates the pop-up.
        ShowLinkQuestion(action.m_id == 0x120004 ? 197038 : 197043, action.m_id == 0x120005);
        return true;
    case 0x120006:
    case 0x120007:
        SetLoginInProgress(true);
        ShowSaveChoice(action.m_id == 0x120006 ? 196835 : 196836);
        return true;
    case 0x120008:
        SetLoginInProgress(true);
        // The second confirmation has its own pop-up name, so its answers and its state stay apart
        // from those of the save choice.
        ShowQuestion(kIrreversablePopUp, true, GameText(197046), GameText(kConfirmText), "CBUseDeviceSaveIrreversable",
                     GameText(kDeclineText), "CBUseDeviceSaveDeclineIrreversable",
                     "CBUseDeviceSaveDeclineIrreversable");
        return true;
    case 0x120009:
        SetLoginInProgress(false);
        ShowError(0, false, false);
        return true;
    case 0x12000A:
    case 0x12000B:
    case 0x12000C:
    case 0x12000D: {
        // Indexed by the distance from 0x12000A, so the cases above must stay consecutive:
        // 0x12000B picks 197041, while 0x12000C and 0x12000D share 197042.
        static constexpr int kProgressTexts[] = {197040, 197041, 197042, 197042};
        SetLoginInProgress(true);
        ShowLoading(kProgressTexts[action.m_id - 0x12000A], false, false);
        return true;
    }
    case 0x12000E:
        // This failure does not count on an open pop-up: it creates one and empties its progress
        // text.
        ShowError(1, true, true);
        SetLoginInProgress(false);
        MenuFreemium::InvokeIfCurrentState(7, kMovieMainMenu, "menu_crew", "openFriendsList");
        return true;
    // Here the success flag says whether to show the result to the player, not whether the
    // connection worked.
    case 0x12000F: OnNetworkConnected(action.m_success); return true;
    case 0x120010:
        // The online save is written before the leaderboard entry is posted; each is skipped if
        // its manager does not exist.
        if (COnlineManager::HasInstance())
            COnlineManager::GetInstance().writeOnlineSave();
        if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
            boards->postLeaderboardEntry();
        return true;
    case 0x90000:
        if (MenuManager* manager = MenuManager::Instance())
            manager->CallMovie(kMovieFreemiumBar, "pop_up_Friends",
                               action.m_success ? "onInviteFriendsDataLoad" : "onInviteFriendsDataFailed");
        return true;
    default: return false;
    }
}

}  // namespace freemium

// True means that the call was made, not that the script succeeded. The menu is compared first, so
// a loaded movie behind another screen is left alone.
bool MenuFreemium::InvokeIfCurrentState(int32_t state, int32_t movieIndex, const char* path, const char* method)
{
    MenuManager* manager = MenuManager::Instance();
    if (!manager || static_cast<int32_t>(manager->GetCurrentMenuId()) != state)
        return false;
    MenuMovie* movie = manager->GetMovie(movieIndex);
    if (!movie)
        return false;
    movie->find(path).invokeMethod(method, {});
    return true;
}
