#include "nimbar/services/ServiceRows.h"

#include <algorithm>

namespace nimbar
{
namespace
{

constexpr HttpMethod GET = HttpMethod::Get;
constexpr HttpMethod POST = HttpMethod::Post;
constexpr HttpMethod DELETE = HttpMethod::Delete;
constexpr HttpMethod HEAD = HttpMethod::Head;
constexpr ReplySend PLAIN = ReplySend::Plain;
constexpr ReplySend DATA = ReplySend::Data;
constexpr ReplySend TEXT = ReplySend::Text;

#define AUTHORIZE_PAIRS                                                                                                \
    "client_id={client_id}&username={credential_type:cred}:{username}&password={password}&grant_type=password"         \
    "&scope={scope}&device_id={device_id}&for_username={for_username}&for_credential_type={for_credential_type:cred}"
#define MESSAGE_CONTENT                                                                                                \
    "&payload={payload}&from={from}&body={body}&reply_to={reply_to}&attachment={attachment}&sound={sound}"             \
    "&launch_button={launch_button}&template={template}&template_args={template_args}&*fields:valued"
#define GROUP_PAIRS "name={name}&category={category}&description={description}&member_limit={member_limit:uint}"
#define EVENT_PAIRS                                                                                                    \
    "name={name}&category={category}&description={description}&start_date={start_date}&end_date={end_date}"            \
    "&group_id={group_id}&*fields:lone"

// clang-format off
constexpr WireRow kRows[] = {
    // Storage
    {1001, "SetData", POST, "[/data/{credential}][/{key}]", "access_token={token}&data={data}&visibility={visibility:vis}", PLAIN, "If-Match={e-tag}"},
    {1002, "GetData", GET, "[/data/{credential}][/{key}]", "access_token={token}", DATA, "If-None-Match={e-tag}"},
    {1004, "DeleteData", POST, "/data/me[/{key}]/delete", "access_token={token}", PLAIN},
    {1007, "SetProfile", POST, "[/profiles/{credential}]/myprofile[/{selector}]", "access_token={token}&visibility={visibility:vis}&object={object}&operation={operation}", PLAIN},
    {1008, "GetProfile", GET, "[/profiles/{credential}]/myprofile[/{selector}]", "access_token={token}&include_fields={include_fields}", DATA},
    {1009, "DeleteProfile", POST, "/profiles/me/myprofile/delete", "access_token={token}", PLAIN},
    {1010, "CreateMatcher", POST, "[/profiles/matchers/{name}]", "access_token={token}&condition={condition}", PLAIN},
    {1011, "GetMatches", GET, "[/profiles/matchers/{name}]/matches", "access_token={token}&limit={limit:uint}&include_fields={include_fields}&*fields:bare", DATA},
    {1012, "DeleteMatcher", POST, "[/profiles/matcher/{name}]/delete", "access_token={token}", PLAIN},
    {1013, "ListMatchers", GET, "/profiles/matchers", "access_token={token}", DATA},
    {1014, "SetProfileVisibility", POST, "/profiles/me/myprofile/visibility", "access_token={token}&visibility={visibility}", PLAIN},
    {1015, "GetProfileVisibility", GET, "/profiles/me/myprofile/visibility", "access_token={token}", DATA},
    {1016, "GetProfiles", GET, "/profiles", "access_token={token}&credentials={credentials}&include_fields={include_fields}", DATA},

    // Leaderboards
    {2001, "RetriveTopOfLeaderboard", GET, "/leaderboards/{sort:order}[/{name}]", "access_token={token}&offset={offset:int}&limit={limit:int}", DATA},
    {2002, "RetrieveLeaderboardAroundArbitraryEntry", GET, "/leaderboards/{sort:order}[/{name}][/{entry_name}]", "access_token={token}&limit={limit:int}", DATA},
    {2003, "RetrieveLeaderboardAroundEntry", GET, "/leaderboards/{sort:order}[/{name}][/{entry_id}]", "access_token={token}&limit={limit:int}", DATA},
    {2004, "ClearLeaderboard", POST, "/leaderboards/desc[/{name}]/clear", "access_token={token}", PLAIN},
    {2005, "RetrieveFriendLeaderboard", GET, "/leaderboards/{sort:order}[/{name}]/me/friends", "access_token={token}&offset={offset:int0}&limit={limit:int}", DATA},
    {2006, "PostArbitraryEntry", POST, "/leaderboards/{sort:order}[/{name}][/{entry_name}]", "access_token={token}&credential={credential}&score={score:int0}&display_name={display_name}&replace_score_if={replace_score_if}&expiration_date={expiration_date}&expiration_duration={expiration_duration}&*fields:valued", PLAIN},
    {2007, "PostEntry", POST, "/leaderboards/{sort:order}[/{name}]/me", "access_token={token}&score={score:int0}&display_name={display_name}&replace_score_if={replace_score_if}&expiration_date={expiration_date}&expiration_duration={expiration_duration}&*fields:valued", PLAIN},

    // Authentication
    {2502, "Authorize", POST, "/authorize", AUTHORIZE_PAIRS, TEXT},
    {2503, "RetrieveAccessTokenFor", POST, "/authorize", AUTHORIZE_PAIRS "&access_token_only={access_token_only?1}", TEXT},
    {2507, "RetrieveUserInfo", GET, "/users/me", "access_token={token}", DATA},
    {2508, "Authenticate", POST, "/{credential_type:cred}[:{username}]/authenticate", "password={password}&client_id={client_id}", PLAIN},
    {2509, "RegisterDevice", POST, "/devices/mydevice", "access_token={token}&model={model}&carrier={carrier}&country={country}&language={language}", PLAIN},
    {2511, "CreateAccount", POST, "/{credential_type:cred}[:{username}]", "password={password}&contact_address={contact_address}&language={language}", PLAIN},
    {2512, "ResetPassword", POST, "/{credential_type:cred}[:{username}]/password", "", PLAIN},
    {2513, "AddCredential", POST, "/users/me/credentials", "credential={credential_type:cred}:{username}&password={password}&access_token={token}&if_exists={if_exists}", PLAIN},
    {2514, "RemoveCredential", POST, "/users/me/credentials/{credential_type:cred}[:{credential_username}]/unlink", "credential={credential_type:cred}:{credential_username}&access_token={token}", PLAIN},
    {2515, "GrantPermission", POST, "/me/permissions", "username={username}&access_token={token}&credential_type={credential_type:cred}&scope={scope}", PLAIN},
    {2516, "EncryptToken", POST, "/encrypt_token", "access_token={access_token}&nonce={nonce}", DATA},
    {2518, "RefreshAccessToken", POST, "/authorize", "grant_type=refresh_token&refresh_token={refresh_token}&scope={scope}", TEXT},
    {2519, "CreateAlias", POST, "/games/mygame/alias", "access_token={token}", TEXT},
    {2520, "RetrieveAlias", GET, "/games/mygame/alias[/{alias}]", "access_token={token}", TEXT},
    {2521, "SetApproval", GET, "[/users/me/approvals/{type}]/set", "access_token={token}&granted=False", PLAIN},
    {2522, "RequestApproval", POST, "[/users/me/approvals/{type}]/request", "access_token={token}&recipient={recipient}", PLAIN},

    // Messages
    {3501, "RegisterEndpoint", POST, "/transports/{transport:transport}/endpoints[/{endpoint}]", "access_token={token}", PLAIN},
    {3502, "UnregisterDevices", POST, "/transports/{transport:transport}/endpoints/delete", "access_token={token}", PLAIN},
    {3503, "SendMessageToUser", POST, "/messages/{transport:transport}/{credential_type:cred}[:{username}]", "access_token={token}&replace_label={replace_label}&delay={delay:int}&alert_dovrel={alert_dovrel?True}" MESSAGE_CONTENT, PLAIN},
    {3504, "SendMessageToUsers", POST, "/messages/inbox/multicast", "access_token={token}&credentials={credentials}" MESSAGE_CONTENT, PLAIN},
    {3505, "RetrieveMessages", GET, "/messages/{transport:transport}/me", "access_token={token}&delete={delete?1}", DATA},
    {3506, "RetrieveMessage", GET, "/messages/{transport:transport}[/me/{msgid}]", "access_token={token}", DATA},
    {3507, "DeleteMessage", DELETE, "/messages/{transport:transport}[/me/{msgid}]", "access_token={token}", PLAIN},
    {3508, "DeleteMessages", DELETE, "/messages/{transport:transport}/me", "access_token={token}&msgids={msgids}", PLAIN},
    {3509, "UpdateListSubscription", POST, "[/lists/{name}]/me{=unsubscribe?/unsubscribe}", "access_token={token}", PLAIN},
    {3510, "ShowSubscriptions", GET, "/lists/me", "access_token={token}", DATA},
    {3511, "ListRegisteredDevices", GET, "/transports/{transport:transport}/endpoints", "access_token={token}", DATA},

    // Social graph
    {4001, "AddConnection", POST, "/accounts/me/connections/{connection_type:conn}", "access_token={token}&target_credential={target_credential}&requester_credential={requester_credential}&required_approval={required_approval}", PLAIN},
    {4002, "DeleteConnection", POST, "/accounts/me/connections/{connection_type:conn}/{!target_credential}/delete", "access_token={token}", PLAIN},
    {4003, "GetConnection", GET, "/accounts/me/connections/{connection_type:conn}/{!target_credential}", "access_token={token}", PLAIN},
    {4004, "ImportConnections", POST, "/accounts/me/connections/{connection_type:conn}/import", "access_token={token}&from_credential={from_credential}&secret={secret}", DATA},
    {4005, "ImportAccount", POST, "/accounts/me/import/{!import_type}", "access_token={token}&from_credential={from_credential}&secret={secret}", DATA},
    {4006, "ListConnections", GET, "/accounts/me/connections/{connection_type:conn}", "access_token={token}&offset={offset:uint}&limit={limit:uint}&game={game}&seconds_since_last_login={seconds_since_last_login:uint}&online={online?1}", DATA},
    {4007, "ListRequests", GET, "/accounts/me/requests[/{request_type:reqtype}]", "access_token={token}&offset={offset:uint}&limit={limit:uint}&status={status}", DATA},
    {4008, "ListSentRequests", GET, "/accounts/me/requests/sent", "access_token={token}&offset={offset:uint}&limit={limit:uint}&request_type={request_type:reqtype}", DATA},
    {4009, "CancelRequest", POST, "/accounts/me/requests/sent/{!request_id}/cancel", "access_token={token}", PLAIN},
    {4010, "AcceptRequest", POST, "/accounts/me/requests/{!request_id}/accept", "access_token={token}", PLAIN},
    {4011, "RejectRequest", POST, "/accounts/me/requests/{!request_id}/reject", "access_token={token}", PLAIN},
    {4012, "IgnoreRequest", POST, "/accounts/me/requests/{!request_id}/ignore", "access_token={token}", PLAIN},
    {4013, "SetAccountInfo", POST, "/accounts/me", "access_token={token}&name={username}&language={language}&country={country}", PLAIN},
    {4014, "GetAccountInfo", GET, "/accounts/{!credential}", "access_token={token}", DATA},
    {4015, "SetStatusLine", POST, "/accounts/me/status_line", "access_token={token}&status_line={status_line}", PLAIN},
    {4016, "CreateGroup", POST, "/groups", "access_token={token}&" GROUP_PAIRS "&group_id={group_id}&membership={membership:membership}&*fields:lone", DATA},
    {4017, "UpdateGroup", POST, "/groups/{!group_id}", "access_token={token}&" GROUP_PAIRS "&membership={membership:membership}&*fields:lone", DATA},
    {4018, "DeleteGroup", POST, "/groups/{!group_id}/delete", "access_token={token}", PLAIN},
    {4019, "GetGroup", GET, "/groups/{!group_id}", "access_token={token}", DATA},
    {4020, "SearchGroups", GET, "/groups", "access_token={token}&category={category}&keywords={keywords}&offset={offset:uint}&limit={limit:uint}", DATA},
    {4021, "GetGroupMember", GET, "/groups/{!group_id}/members/{!credential}", "access_token={token}", DATA},
    {4022, "AddGroupMember", POST, "/groups/{!group_id}/members", "access_token={token}&credential={credential}", PLAIN},
    {4023, "RemoveGroupMember", POST, "/groups/{!group_id}/members/{!credential}/delete", "access_token={token}", PLAIN},
    {4024, "UpdateGroupMember", POST, "/groups/{!group_id}/members/{!credential}", "access_token={token}&*fields:lone", PLAIN},
    {4025, "ListGroupMembers", GET, "/groups/{!group_id}/members", "access_token={token}&offset={offset:uint}&limit={limit:uint}", DATA},
    {4026, "CreateEvent", POST, "/events", "access_token={token}&" EVENT_PAIRS, DATA},
    {4027, "UpdateEvent", POST, "/events/{!event_id}", "access_token={token}&" EVENT_PAIRS, DATA},
    {4028, "DeleteEvent", POST, "/events/{!event_id}/delete", "access_token={token}", PLAIN},
    {4029, "GetEvent", GET, "/events/{!eventId}", "access_token={token}", DATA},
    {4030, "SearchEvents", GET, "/events", "access_token={token}&category={category}&status={status}&keywords={keywords}&offset={offset:uint}&limit={limit:uint}", DATA},
    {4031, "SetEventTournament", POST, "/events/{!eventId}/tournament", "access_token={token}&type={event_type}&leaderboard={leaderboard}", DATA},
    {4032, "AddEventAwards", POST, "/events/{!event_id}/awards", "access_token={token}&start_rank={start_rank:uint}&end_rank={end_rank:uint}&gifts={gifts}", PLAIN},
    {4033, "DeleteEventAwards", POST, "/events/{!event_id}/awards[/{start_rank:uint}]/delete", "access_token={token}", PLAIN},
    {4034, "PostOnWall", POST, "/{object_type:objtype}/{!object_id}/wall", "access_token={token}&text={text}&language={language}", PLAIN},
    {4035, "GetWall", GET, "/{object_type:objtype}/{!object_id}/wall", "access_token={token}&sort_type={sort_type}&language={language}", DATA},
    {4036, "GetFeed", GET, "[/accounts/{credential}]/feed", "access_token={token}&sort_type={sort_type}&language={language}&connection_type={connection_type:int}", DATA},
    {4037, "AwardTrophy", POST, "/accounts/me/trophies", "access_token={token}&trophy_id={trophy_id}", PLAIN},
    {4038, "ListTrophies", GET, "/accounts/{!credential}/trophies", "access_token={token}&game={game}", DATA},
    {4039, "VoteOnWallPost", POST, "/{object_type:objtype}/{!object_id}/wall/{!activity_id}/vote", "access_token={token}&activity_type={activity_type}", PLAIN},
    {4040, "RetrieveFromUrl", GET, "{=URL}", "", DATA},

    // Assets and coupons
    {4501, "GetAsset", GET, "[/assets/{client_id}][/{asset_name}]", "", DATA, "If-None-Match={Etag}&Range={range}"},
    {4503, "UploadAsset", POST, "[/assets/{client_id}][/{asset_name}]", "access_token={token}&data={data}&override={override?true}&only_this_client={only_this_client?true}", PLAIN},
    {4504, "GetAssetMetadata", GET, "[/assets/{client_id}][/{asset_name}]/metadata/hash", "", DATA},
    {4505, "GetAssetMetadata", GET, "[/assets/{client_id}][/{asset_name}]/metadata/size", "", DATA},
    {4506, "CreateCoupons", POST, "[/coupons/{client_id}]", "access_token={token}&data={data}&num={num:uint}&length={length:uint}&uses={uses:uint}", TEXT},
    {4507, "RedeemCoupon", GET, "[/coupons/{client_id}][/{coupon_code}]", "", DATA},
    {4508, "GetAssetUrl", GET, "[/assets/{client_id}][/{asset_name}]/url", "", TEXT},
    {4509, "GetAssetETag", HEAD, "[/assets/{client_id}][/{asset_name}]", "", PLAIN, "", false},

    // Lobby rooms
    {5501, "FindRooms", GET, "[/rooms/{client_id}]", "*fields:valued", DATA},
    {5502, "QuickJoin", POST, "[/rooms/{client_id}]/quick_join", "access_token={token}&filters={filters}&create_command={create_command}&name={name}&http_room={http_room?true}", DATA},
    {5503, "Automatch", POST, "[/rooms/{client_id}]/automatch[/{automatcher}]", "access_token={token}&timeout={timeout:uint}&filter={filter}&user={user}&isolated={isolated}&fill={fill:uint}&midgame_join={midgame_join}", DATA},
};
// clang-format on

}  // namespace

std::span<const WireRow> AllWireRows()
{
    return kRows;
}

const WireRow* FindWireRow(int opcode)
{
    const auto row =
        std::find_if(std::begin(kRows), std::end(kRows), [opcode](const WireRow& r) { return r.opcode == opcode; });
    return row == std::end(kRows) ? nullptr : &*row;
}

}  // namespace nimbar
