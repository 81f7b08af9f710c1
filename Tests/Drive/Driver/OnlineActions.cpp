#include "Drive/Driver/OnlineActions.h"

#include "Menus/Callbacks/OnlinePurchases.h"
#include "Menus/MenuManager.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Menus/PlayerProfile/MenuPlayerProfile.h"
#include "Online/Ads/Platform/WelcomeScreen.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/CMessageManager.h"
#include "Online/COnlineManager.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CSocialManager.h"
#include "Platform/GameCenterViewController.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "host/WebView.h"
#include "sociallib/FacebookClient.h"
#include "sociallib/FacebookGraphClient.h"

#include <algorithm>
#include <iterator>

const char* const kOnlineFieldNames[] = {"challenge_state",
                                         "challenge_race",
                                         "challenges",
                                         "results_pending",
                                         "rating",
                                         "gifts_pending",
                                         "clan",
                                         "clan_owner",
                                         "clan_members",
                                         "wall_posts",
                                         "wall_named",
                                         "clan_result",
                                         "profile_sync",
                                         "purchases_pending",
                                         "board_rows",
                                         "board_told",
                                         "tle",
                                         "tle_stars",
                                         "tle_prizes",
                                         "clan_ready",
                                         "invitations",
                                         "hub_actions",
                                         "team_board_rows",
                                         "facebook",
                                         "social_friends",
                                         "crew_friends",
                                         "invite_friends",
                                         "invite_loaded",
                                         "web_page",
                                         "web_form",
                                         "save_sent",
                                         "profile_ready",
                                         "viewed_car"};
const size_t kOnlineFieldCount = std::size(kOnlineFieldNames);

namespace
{

/// The result of the last clan request that the listener was told of; none yet.
int g_lastClanResult = 1;

/// How often the leaderboard listener was told that the global board is ready.
int g_boardTold = 0;

void NoteBoard(int32_t event, bool success, int32_t, void*)
{
    if (success && event == CLeaderboardManager::kEventBase + LB_VIEW_GLOBAL_DOMINATORS_TOP)
        ++g_boardTold;
}

void NoteClanResult(int32_t, int32_t result, boost::shared_ptr<CClan>, boost::shared_ptr<SClanCallbackData>)
{
    g_lastClanResult = result;
}

/// The first listed challenge that can still be answered.
std::string AnswerableChallenge()
{
    for (const auto& challenge : CChallengeManager::GetInstance().getChallenges())
        if (challenge->challenge_status == 0 || challenge->challenge_status == 1)
            return challenge->id;
    return {};
}

/// The page of the social network that is open for the player, a log-in or a dialog, or else the share-photo
/// screen; null for none.
host::WebView* NetworkPage()
{
    auto* facebook = dynamic_cast<sociallib::FacebookGraphClient*>(sociallib::getFacebookClient().get());
    if (host::WebView* dialog = facebook ? facebook->dialogView() : nullptr)
        return dialog;
    const SharePhotoViewController* share = GameCenterViewController::Instance().sharePhotoView();
    return share ? share->pageView() : nullptr;
}

/// What the last look into the open page found: whether it shows a form with a button to answer, so that it has
/// loaded. A look is in flight at most one at a time, and a new page starts unlooked-at.
struct PageProbe
{
    const host::WebView* page = nullptr;
    bool asking = false;
    bool form = false;
};
PageProbe g_probe;

/// 1 once the open page has shown a form; asks again, in the background, each time it is read.
int PageShowsForm()
{
    host::WebView* page = NetworkPage();
    if (page != g_probe.page)
        g_probe = {.page = page};
    if (page && !g_probe.asking)
    {
        g_probe.asking = true;
        page->Evaluate("document.querySelector('form button') ? 'yes' : 'no'",
                       [page](std::optional<std::string> answer) {
                           if (g_probe.page != page)
                               return;
                           g_probe.asking = false;
                           g_probe.form = answer == std::string("yes");
                       });
    }
    return g_probe.form ? 1 : 0;
}

}  // namespace

std::string RunOnlineAction(const std::string& action, const std::string& argument)
{
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    if (action == "challenge-new")
        challenges.addChallenge(argument == "pro");
    else if (action == "challenge-answer")
    {
        const std::string id = AnswerableChallenge();
        if (id.empty())
            return "no challenge to answer";
        challenges.revengeChallenge(id);
    }
    else if (action == "challenge-start")
    {
        // A revenge race first reserves its revenge and starts once the reservation is answered.
        if (challenges.getState() != CChallengeManager::kReady)
            return "the rewards have not arrived";
        challenges.startRaceWhenReady();
    }
    else if (action == "inbox-read")
    {
        CMessageManager* messages = CMessageManager::FindInstance();
        if (!messages)
            return "no inbox";
        messages->retrieveInboxMessages();
        messages->retrieveSecuredMessages();
    }
    else if (action == "boards-global")
    {
        // As the leaderboard screen: its listener, then the top of "global_dominator".
        CLeaderboardManager* boards = CLeaderboardManager::FindInstance();
        if (!boards)
            return "no leaderboards";
        boards->setListener(&NoteBoard, nullptr);
        boards->requestGlobalDominators(0);
    }
    else if (action == "clan-active")
    {
        // What the menus' world does as it is set up: the team's periodic work runs.
        CClanManager::GetInstance().setActive();
        CClanManager::GetInstance().setListener(&NoteClanResult, nullptr);
    }
    else if (action == "clan-wall")
        CClanManager::GetInstance().requestWall(CClanManager::GetInstance().getClan({}), nullptr, nullptr);
    else if (action == "clan-rename-anyway")
    {
        // As a menu that let a member who is not the owner edit: the service must refuse it. The answer comes to a
        // listener of the request's own, whichever menu listens to the team meanwhile.
        CClanManager& clans = CClanManager::GetInstance();
        clans.editClanRecord(clans.getMyClan(), argument, {}, -1, -1, -1, -1, &NoteClanResult, nullptr);
    }
    else if (action == "clan-create")
        CClanManager::GetInstance().createClan(argument, 0, 7, 1, 4, nullptr, nullptr);
    else if (action == "clan-join")
        CClanManager::GetInstance().joinClan(argument, nullptr, nullptr);
    else if (action == "clan-post")
        CClanManager::GetInstance().postOnWall(argument, "", nullptr, nullptr);
    else if (action == "challenge-buy")
    {
        // As the multiplayer menu's entry button does: the price is taken and the entry waits for its outcome.
        if (BuyChallengeEntry(argument == "pro", false, false) != OnlinePurchaseResult::Bought)
            return "the entry cannot be paid";
    }
    else if (action == "web-page")
    {
        // As the player would in the network's page: the script fills and presses what the page shows.
        // Nothing while no page is open, so that a script may try again after the page has gone.
        if (host::WebView* page = NetworkPage())
            page->Evaluate(argument, [](std::optional<std::string>) {});
    }
    else if (action == "web-snapshot")
    {
        // What the open page shows, as a PNG file written in the background; nothing while none is open.
        if (host::WebView* page = NetworkPage())
            page->Snapshot(argument, [](bool) {});
    }
    else if (action == "welcome-play")
    {
        // As the welcome page's "Play": the page closes and the game goes on; nothing while none is open.
        if (WelcomeScreen::sharedWelcomeScreen().isInWelcomeScreen())
            WelcomeScreen::sharedWelcomeScreen().quitWelcomeScreen();
    }
    else if (action == "share-reward")
    {
        // As the time-limited event's share button: its grand prize on the player's wall.
        CSocialManager* social = CSocialManager::FindInstance();
        if (!social)
            return "no social manager";
        social->postTimeLimitedEventReward(0);
    }
    else if (action == "clan-leave")
        CClanManager::GetInstance().leaveClan(nullptr, nullptr);
    else if (action == "profile-view")
    {
        // As a board's row or a friend opens a player's profile: read from the service by credential.
        MenuManager* menus = MenuManager::Instance();
        if (!menus)
            return "no menus";
        const std::string credential = argument == "self" ? COnlineManager::GetInstance().getCredential() : argument;
        MenuPlayerProfile::View() = {.mode = PlayerProfileView::OtherPlayerProfile, .credential = credential};
        menus->ShowMenu(eMenus::PlayerProfile901);
    }
    else
        return "no online action " + action;
    return {};
}

void AddOnlineFields(std::map<std::string, double>& fields)
{
    // The multiplayer screens' notifications that wait for their frame.
    if (const MenuMultiplayer* hub = MenuMultiplayer::GetLoaded())
        fields["hub_actions"] = static_cast<double>(hub->GetPendingActionCount());
    if (COnlineManager::HasInstance())
        fields["profile_sync"] = COnlineManager::GetInstance().isProfileChanged() ? 1 : 0;
    if (const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
        events && COnlineManager::HasInstance() && COnlineManager::GetInstance().isServerTimeSynced())
    {
        const int32_t running = events->GetCurrentEventId();
        fields["tle"] = running;
        fields["tle_stars"] = running == -1 ? 0 : events->GetEventTotal(running);
        // The three prizes' statuses as digits: the car's, the cash's, the coins'.
        if (const PlayerProfile::TimeLimitedEventData* record = GetCurrentProfile().FindTimeLimitedEventData(running))
            fields["tle_prizes"] = record->TLstatus[0] * 100 + record->TLstatus[1] * 10 + record->TLstatus[2];
    }
    // The server time of the last upload of the save; 0 before the first.
    fields["save_sent"] = static_cast<double>(GetCurrentProfile().online.SaveSent);
    if (const CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
    {
        fields["board_rows"] = static_cast<double>(boards->getGlobalDominatorEntries(false).size());
        fields["board_told"] = g_boardTold;
        fields["team_board_rows"] = static_cast<double>(boards->getTeamBattleEntries(1, false).size());
    }
    if (const CSocialManager* social = CSocialManager::FindInstance())
    {
        fields["facebook"] = social->isLoggedIn(ESocialNetwork::Facebook) ? 1 : 0;
        fields["social_friends"] = social->getFriendCount();
        fields["crew_friends"] = social->getCrewPlayerCount(true);
        fields["invite_friends"] = social->getNonPlayingFriendCount();
        fields["invite_loaded"] = social->isNonPlayingFriendsDataLoaded() ? 1 : 0;
        fields["web_page"] = NetworkPage() ? 1 : 0;
        fields["web_form"] = PageShowsForm();
        // Another player's profile, as the profile screens read it: its car once it has arrived.
        if (const std::shared_ptr<CPlayerProfileOnline> viewed = social->getRequestedProfile())
            fields["viewed_car"] = viewed->getCurrentCarId();
    }
    fields["profile_ready"] = MenuPlayerProfile::View().dataReady ? 1 : 0;
    if (!CChallengeManager::HasInstance())
        return;
    const CChallengeManager& challenges = CChallengeManager::GetInstance();
    fields["challenge_state"] = challenges.getState();
    fields["challenge_race"] = challenges.isChallengeRaceActive() ? 1 : 0;
    fields["challenges"] = static_cast<double>(challenges.getChallenges().size());
    fields["results_pending"] = challenges.getPendingResults().isPending() ? 1 : 0;
    fields["rating"] = GetLocalPlayerRating();
    const Json::Value& gifts = GetCurrentProfile().ccgifts;
    fields["gifts_pending"] = gifts.isArray() ? gifts.size() : 0;
    fields["purchases_pending"] = static_cast<double>(OnlinePurchaseRequestManager::GetInstance().GetRequestCount());
    if (CClanManager::HasInstance())
    {
        fields["clan"] = CClanManager::GetInstance().hasMyClan() ? 1 : 0;
        fields["clan_owner"] = CClanManager::GetInstance().isMyClanOwner() ? 1 : 0;
        fields["clan_result"] = g_lastClanResult;
        // The team screens show the player's team, or none, once it has been looked up.
        const CClanManager& clans = CClanManager::GetInstance();
        fields["clan_ready"] = clans.isInitialized() && !clans.isMyClanRequested() ? 1 : 0;
        fields["invitations"] = clans.getInvitationCount();
        if (const boost::shared_ptr<CClan> clan = CClanManager::GetInstance().getMyClan())
        {
            fields["clan_members"] = clan->getMemberCount();
            fields["wall_posts"] = clan->getWallPostCount();
            fields["wall_named"] = static_cast<double>(std::ranges::count_if(
                clan->getWallPosts(), [](const auto& post) { return !post->getActor().empty(); }));
        }
    }
}
