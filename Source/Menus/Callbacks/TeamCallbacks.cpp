// The team requests that the team screens wait on, and the calls between the multiplayer movie's team view and the
// currency bar's team pop-ups.

#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuMovie.h"
#include "Menus/MenuTables.h"
#include "Online/CClanManager.h"
#include "cvwebtools/Json.h"

#include <array>

namespace
{

using namespace menu_callbacks;
namespace json = cvwebtools::json;

// Operation bits of the clan requests that the checks look for, with the writes' category bit.
constexpr uint32_t kCreate = 0x10001;
constexpr uint32_t kUpdate = 0x10002;
constexpr uint32_t kAddMember = 0x10004;
constexpr uint32_t kJoin = 0x10008;
constexpr uint32_t kLeave = 0x10010;
constexpr uint32_t kRemoveMember = 0x10020;
constexpr uint32_t kDelete = 0x10040;
constexpr uint32_t kAccept = 0x10100;
constexpr uint32_t kReject = 0x10200;
constexpr uint32_t kIgnore = 0x10400;
constexpr uint32_t kWallPost = 0x20010;
constexpr uint32_t kNothing = 0;

/// Masks of `CBTeam_IsRequestPossible` by kind, from 1.
constexpr std::array<uint32_t, 5> kPossibleMasks = {
    kCreate | kJoin | kLeave | kDelete,            // 1
    kCreate | kUpdate | kJoin | kLeave | kDelete,  // 2
    kJoin,                                         // 3
    kLeave,                                        // 4
    kJoin | kLeave,                                // 5
};

/// What `CBTeam_IsRequestRunning` looks for by kind, from 1, and which parameter its text names.
struct RunningCheck
{
    uint32_t mask = kNothing;
    const char* parameter = "credential";
};

constexpr std::array<RunningCheck, 11> kRunningChecks = {{
    {kCreate},                          // 1
    {kNothing},                         // 2
    {kJoin},                            // 3
    {kLeave},                           // 4
    {kJoin | kLeave},                   // 5
    {kAccept, "request_id"},            // 6
    {kAccept | kLeave, "request_id"},   // 7
    {kReject | kIgnore, "request_id"},  // 8
    {kRemoveMember},                    // 9
    {kAddMember},                       // 10
    {kWallPost},                        // 11
}};

/// The pending requests that the mask, the team and every given parameter select.
bool HasPendingRequest(uint32_t mask, const std::string& clanId, const Json::Value& params)
{
    const CClanManager& clans = CClanManager::GetInstance();
    for (const boost::shared_ptr<SClanRequest>& request : clans.findRunningRequests(mask, clanId, params))
    {
        // The manager's search lets a parameter that matches nothing stand aside; here every one must match.
        bool matches = clanId.empty() || (request->clan && request->clan->getId() == clanId);
        for (const std::string& name : json::MemberNames(params))
            matches = matches && json::Member(request->params, name) == json::Member(params, name);
        if (matches)
            return true;
    }
    return false;
}

void IsRequestPossible(const FunctionCall& fn)
{
    const int kind = IntArg(fn, 0);
    const bool known = kind >= 1 && kind <= static_cast<int>(kPossibleMasks.size());
    *fn.result = known && !HasPendingRequest(kPossibleMasks[static_cast<size_t>(known ? kind - 1 : 0)], "",
                                             Json::Value(Json::objectValue));
}

void IsRequestRunning(const FunctionCall& fn)
{
    const int kind = IntArg(fn, 0);
    const bool known = kind >= 1 && kind <= static_cast<int>(kRunningChecks.size());
    const RunningCheck check = known ? kRunningChecks[static_cast<size_t>(kind - 1)] : RunningCheck{};
    Json::Value params(Json::objectValue);
    if (fn.nargs > 1)
        params[check.parameter] = TextArg(fn, 1);
    const std::string clanId = CClanManager::GetInstance().getClan("")->getId();
    *fn.result = HasPendingRequest(check.mask, clanId, params);
}

/// Calls a function of a clip of a loaded movie; nothing when the movie or the clip is not there.
void CallClip(int movie, const char* clip, const char* function, std::initializer_list<swfplayer::ASValue> arguments)
{
    if (MenuMovie* loaded = LoadedMovie(movie))
        loaded->find(clip).invokeMethod(function, arguments);
}

void InitTeamInfo(const FunctionCall& fn)
{
    swfplayer::ASObject* object = ObjectArg(fn, 0);
    const auto member = [&](const char* name) {
        return object ? object->readMember(swfplayer::String(name)) : swfplayer::ASValue();
    };
    CallClip(kMovieMultiPlayer, "menu_mp_team_view", "initTeamInfo",
             {member("invitation_id"), member("clan_id"), member("get_members")});
}

void ResetTeamView(const FunctionCall&)
{
    CallClip(kMovieMultiPlayer, "menu_mp_team_view", "onFocusIn", {});
}

void OpenPopupTeamCreate(const FunctionCall& fn)
{
    const bool editing = fn.nargs == 1 && BoolArg(fn, 0);
    CallClip(kMovieFreemiumBar, "menu_mp_team_create", "_open", {editing});
}

void OpenPopupTeamInvites(const FunctionCall&)
{
    CallClip(kMovieFreemiumBar, "menu_mp_team_invites", "_open", {});
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBTeam_IsRequestPossible", IsRequestPossible},     {"CBTeam_IsRequestRunning", IsRequestRunning},
    {"CBTeam_TeamView_InitTeamInfo", InitTeamInfo},      {"CBTeam_TeamView_Reset", ResetTeamView},
    {"CBTeam_OpenPopupTeamCreate", OpenPopupTeamCreate}, {"CBTeam_OpenPopupTeamInvites", OpenPopupTeamInvites},
};

}  // namespace

void RegisterMenuTeamCallbacks()
{
    Register(kCallbacks);
}
