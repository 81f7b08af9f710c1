/*
 * Offers the social operations as methods that only describe a call and leave the work to the
 * ServiceFrontEnd base. Most operations come in two forms: one hands a filled NimbarRequest to
 * RunRequest, the other packs its parameters into a JSON object for RunCall, along with the places
 * for the reply. Both name the operation by an opcode, which ties it to its row in kCalls, its
 * renamed keys in kQueuedKeys and its target account in kTargetKeys. PrepareArgs and ScopeOf treat
 * the two forms differently. The keys a method writes must therefore agree with these tables.
 */
#include "nimbar/social/Nimbar_Tarrow.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/social/Tarrow.h"

#include <cvwebtools/Json.h>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

// Short names that keep the rows of kCalls readable; the one row that replies with raw data spells
// out CallReply::Data.
constexpr CallReply NONE = CallReply::None;
constexpr CallReply LIST = CallReply::List;
constexpr CallReply OBJECT = CallReply::Object;
// These numbers stand beside the reply shape in the rows of kCalls. Rows may share one: the import
// rows and the group member rows all carry kAccounts, so changing a number affects every row that
// uses it.
constexpr int32_t kConnections = 5;
constexpr int32_t kAccounts = 6;
constexpr int32_t kRequests = 10;
constexpr int32_t kEvents = 11;
constexpr int32_t kGroups = 12;
constexpr int32_t kPosts = 13;
constexpr int32_t kTrophies = 14;
constexpr int32_t kAccountElements = 25;
// The scope text shared by most rows, which ScopeOf also returns where a form departs from its
// row. The "social" in the constructor is a separate literal, so changing one does not change the
// other.
constexpr const char* kSocial = "social";

// A macro rather than a constant, because adjacent string literals join at compile time: the event
// update row writes EVENT_CHECKS followed by " +event_id:string" and gets a single text. The
// leading space there keeps group_id:string apart from the added check. The create and update rows
// of groups both use GROUP_CHECKS, so an edit here changes both operations.
#define GROUP_CHECKS "+name:string +category:string description:string group_id:string member_limit:uint membership:int"
// Shared by the rows that create and update an event. The names are those of the rows, not those
// of the parameter forms, which store event_name, startDate and so on and depend on kQueuedKeys
// for the translation.
#define EVENT_CHECKS                                                                                                   \
    "+name:string +description:string +category:string +start_date:string +end_date:string group_id:string"

// clang-format off
constexpr CallRow kCalls[] = {
    {kOpAddConnection, 0, "+connection_type:int +target_credential:string requester_credential:string required_approval:string", kSocial, NONE},
    {kOpDeleteConnection, 0, "+target_credential:string +connection_type:int", kSocial, NONE},
    {kOpGetConnection, 0, "+connection_type:int +target_credential:string", kSocial, NONE},
    {kOpImportConnections, 0, "+from_credential:string +secret:string +connection_type:int", kSocial, LIST, kAccounts},
    {kOpImportAccount, 0, "+from_credential:string +secret:string +import_type:string", kSocial, LIST, kAccounts},
    {kOpListConnections, 0, "+connection_type:int +game:string limit:uint offset:uint seconds_since_last_login:uint", kSocial, LIST, kConnections},
    {kOpListRequests, 0, "request_type:int=2 limit:uint status:string offset:uint", kSocial, LIST, kRequests},
    {kOpListSentRequests, 0, "request_type:int=2 limit:uint offset:uint", kSocial, LIST, kRequests},
    {kOpCancelRequest, 0, "+request_id:string", kSocial, NONE},
    {kOpAcceptRequest, 0, "+request_id:string", kSocial, NONE},
    {kOpRejectRequest, 0, "+request_id:string", kSocial, NONE},
    {kOpIgnoreRequest, 0, "+request_id:string", kSocial, NONE},
    {kOpSetAccountInfo, 0, "username:string language:string country:string", kSocial, NONE},
    {kOpGetAccountInfo, 0, "+credential:string", kSocial, LIST, kAccountElements, OBJECT, kAccounts},
    {kOpSetStatusLine, 0, "+status_line:string", kSocial, NONE},
    {kOpCreateGroup, 0, GROUP_CHECKS, "social_group", LIST, kGroups, OBJECT},
    {kOpUpdateGroup, 0, GROUP_CHECKS, "social_group", LIST, kGroups, OBJECT},
    {kOpDeleteGroup, 0, "+group_id:string", kSocial, NONE},
    {kOpGetGroup, 0, "+group_id:string", kSocial, LIST, kGroups, OBJECT},
    {kOpSearchGroups, 0, "+keywords:string +limit:uint category:string offset:uint", kSocial, LIST, kGroups},
    {kOpGetGroupMember, 0, "+group_id:string +credential:string", kSocial, LIST, kAccounts, OBJECT},
    {kOpAddGroupMember, 0, "+group_id:string +credential:string", kSocial, NONE},
    {kOpRemoveGroupMember, 0, "+group_id:string +credential:string", kSocial, NONE},
    {kOpUpdateGroupMember, 0, "+group_id:string +credential:string", kSocial, NONE},
    {kOpListGroupMembers, 0, "+group_id:string limit:uint offset:uint", kSocial, LIST, kAccounts},
    {kOpCreateEvent, 0, EVENT_CHECKS, "social_event", LIST, kEvents, OBJECT},
    {kOpUpdateEvent, 0, EVENT_CHECKS " +event_id:string", "social_event", LIST, kEvents, OBJECT},
    {kOpDeleteEvent, 0, "+event_id:string", kSocial, NONE},
    {kOpGetEvent, 0, "+eventId:string", kSocial, LIST, kEvents, OBJECT},
    {kOpSearchEvents, 0, "+category:string +limit:uint status:string keywords:string offset:uint", kSocial, LIST, kEvents},
    {kOpSetEventTournament, 0, "+eventId:string +event_type:string +leaderboard:string", kSocial, LIST, kEvents, OBJECT},
    {kOpAddEventAwards, 0, "+event_id:string +gifts:string +start_rank:uint +end_rank:uint", kSocial, NONE},
    {kOpDeleteEventAwards, 0, "+event_id:string +start_rank:uint", kSocial, NONE},
    {kOpPostOnWall, 0, "+object_type:int +object_id:string +text:string +language:string", kSocial, NONE},
    {kOpGetWall, 0, "+object_type:int +object_id:string sort_type:string language:string", kSocial, LIST, kPosts},
    {kOpGetFeed, 0, "+credential:string sort_type:string language:string connection_type:int", kSocial, LIST, kPosts},
    {kOpAwardTrophy, 0, "+trophy_id:string", "social_trophies", NONE},
    {kOpListTrophies, 0, "+credential:string +game:string", kSocial, LIST, kTrophies},
    {kOpVoteOnWallPost, 0, "+object_id:string +activity_id:string +object_type:int activity_type:string", kSocial, NONE},
    {kOpRetrieveFromUrl, 0, "+URL:string", nullptr, CallReply::Data},
};
// clang-format on

std::unique_ptr<BaseServiceManager> MakeTarrow(const std::string& url, const std::string& clientId)
{
    // Passed by address to the base, which can thus make the service without naming its type; the
    // pointer converts to one of the base class on return.
    return std::make_unique<Tarrow>(url, clientId);
}

/// The keys under which the parameter forms keep the arguments that their rows read under another name.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpListConnections, "game_name", "game"},
    {kOpSetAccountInfo, "lang", "language"},
    {kOpSetStatusLine, "statusLine", "status_line"},
    {kOpCreateGroup, "group_name", "name"},
    {kOpCreateGroup, "group_category", "category"},
    {kOpCreateGroup, "group_description", "description"},
    {kOpUpdateGroup, "group_name", "name"},
    {kOpUpdateGroup, "group_category", "category"},
    {kOpUpdateGroup, "group_description", "description"},
    {kOpSearchGroups, "group_category", "category"},
    {kOpCreateEvent, "event_name", "name"},
    {kOpCreateEvent, "event_description", "description"},
    {kOpCreateEvent, "event_category", "category"},
    {kOpCreateEvent, "startDate", "start_date"},
    {kOpCreateEvent, "endDate", "end_date"},
    {kOpUpdateEvent, "eventId", "event_id"},
    {kOpUpdateEvent, "event_name", "name"},
    {kOpUpdateEvent, "event_description", "description"},
    {kOpUpdateEvent, "event_category", "category"},
    {kOpUpdateEvent, "startDate", "start_date"},
    {kOpUpdateEvent, "endDate", "end_date"},
    {kOpDeleteEvent, "eventId", "event_id"},
    {kOpSearchEvents, "event_category", "category"},
    {kOpAddEventAwards, "eventId", "event_id"},
    {kOpAddEventAwards, "gift", "gifts"},
    {kOpDeleteEventAwards, "eventId", "event_id"},
};

/// Where a parameter form's target account ("targetAccountType", "targetUsername") goes, and how it is joined.
struct TargetKey
{
    // Compared with the opcode of the row in hand. JoinGroup shares kOpAddGroupMember with
    // AddGroupMember, and LeaveGroup shares kOpRemoveGroupMember with RemoveGroupMember, so those
    // entries apply to both methods.
    int32_t opcode;
    // The argument name that the row checks, and the key under which "me" is stored when no target
    // was joined.
    const char* parameter;
    // Handed to JoinTarget as it is; PrepareArgs makes no decision of its own on it.
    TargetRule rule;
    bool ownWithoutTarget = false;  ///< a queued join or leave carries no target and acts for "me"
};

// There is one entry per opcode, so PrepareArgs acts at most once for a call. An operation whose
// parameter form stores kTargetType and kTargetUser needs an entry here; without one PrepareArgs
// would leave the pair as it is and not fill the credential that the row checks.
constexpr TargetKey kTargetKeys[] = {
    {kOpAddConnection, "target_credential", TargetRule::Joined},
    {kOpDeleteConnection, "target_credential", TargetRule::Joined},
    {kOpGetConnection, "target_credential", TargetRule::Joined},
    {kOpImportConnections, "from_credential", TargetRule::Joined},
    {kOpImportAccount, "from_credential", TargetRule::Joined},
    {kOpGetAccountInfo, "credential", TargetRule::Joined},
    {kOpGetGroupMember, "credential", TargetRule::Joined},
    {kOpAddGroupMember, "credential", TargetRule::Joined, true},
    {kOpRemoveGroupMember, "credential", TargetRule::Joined, true},
    {kOpUpdateGroupMember, "credential", TargetRule::Joined},
    {kOpGetFeed, "credential", TargetRule::MeUnlessNamed},
    {kOpListTrophies, "credential", TargetRule::AlwaysJoined},
};

// These two keys are an agreement between the parameter forms, which write them, and PrepareArgs,
// which passes them to JoinTarget. No row of kCalls names them.
constexpr const char* kTargetType = "targetAccountType";
constexpr const char* kTargetUser = "targetUsername";
constexpr const char* kOwnAccount = "me";

}  // namespace

// Finds the first name of the table that occurs anywhere in `text` and returns its index. With
// three names, a text holding only the second gives 1 and a text holding none gives 3, the size,
// so a caller must compare with the size and not with -1. If one name is part of another, the one
// earlier in the table wins, so the order of the names matters.
int32_t Tarrow::GetGroupMembershipType(std::string_view text)
{
    for (size_t kind = 0; kind < s_TarrowGroupMembershipVector.size(); ++kind)
    {
        if (text.find(s_TarrowGroupMembershipVector[kind]) != std::string_view::npos)
            return static_cast<int32_t>(kind);
    }
    return static_cast<int32_t>(s_TarrowGroupMembershipVector.size());
}

// The tables are constants at namespace scope, so they stay valid however long the base refers to
// them. MakeTarrow is handed over as a function and not called here.
Nimbar_Tarrow::Nimbar_Tarrow() : ServiceFrontEnd(kSlotSocial, "social", &MakeTarrow, kCalls, kQueuedKeys) {}

// Gives users of the front end the same search without going through the service class, including
// its answer for an unknown text: the number of names.
int32_t Nimbar_Tarrow::GetGroupMembershipType(std::string_view text)
{
    return Tarrow::GetGroupMembershipType(text);
}

// Fills in the target account of a parameter form, changing `args` in place. `request` serves only
// as the mark of the form: null means that the arguments came from parameters. A request that
// lacks its credential therefore gets no "me" here.
void Nimbar_Tarrow::PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request)
{
    // A request form names its parameters as the rows read them; only a parameter form, run at once or queued,
    // names another account by a type and a user name.
    if (request != nullptr)
        return;
    for (const TargetKey& key : kTargetKeys)
    {
        // The order of the conditions matters: JoinTarget has to run for a matching entry, since
        // it does the joining, and "me" is considered only when it returns false. The isMember
        // test keeps a credential that is already there. JoinGroup with the group "g1" brings no
        // target keys, so its arguments end up with group_id "g1" and credential "me".
        if (key.opcode == call.opcode && !JoinTarget(args, kTargetType, kTargetUser, key.parameter, key.rule) &&
            key.ownWithoutTarget && !args.isMember(key.parameter))
            args[key.parameter] = kOwnAccount;
    }
}

// Decides which scope text a call asks for: the exceptions are handled here and everything else is
// left to the base. Each test names different opcodes, so no call can meet two of them.
std::string Nimbar_Tarrow::ScopeOf(const CallRow& call, const Json::Value& args, bool requestForm)
{
    // Applies to both forms, as requestForm is not looked at. Any non-empty approval text widens
    // the scope, even "0"; an empty one falls through to the base. The result holds two scopes in
    // one text, divided by a space.
    if (call.opcode == kOpAddConnection && !json::AsString(json::Member(args, "required_approval")).empty())
        return "social social_connection_override";
    // The request forms of these ask for no scope of their own, and an event's update asks for the event scope only
    // in its request form.
    if (requestForm && (call.opcode == kOpCancelRequest || call.opcode == kOpDeleteEventAwards))
        return "";
    // The row of this operation names social_event; this line keeps the parameter form at plain
    // social. CreateEvent has the same scope in its row but no such exception.
    if (!requestForm && call.opcode == kOpUpdateEvent)
        return kSocial;
    return ServiceFrontEnd::ScopeOf(call, args, requestForm);
}

// Connections, requests and the account

int32_t Nimbar_Tarrow::AddConnection(NimbarRequest& request)
{
    // The request form: the caller has put the arguments into `request` under the row's names, so
    // no keys are chosen here and PrepareArgs leaves them alone. The request forms below work the
    // same way and differ only in the opcode.
    return RunRequest(kOpAddConnection, request);
}

// The parameter form: accountType goes to RunCall on its own, while the other account, named by
// targetType and targetUser, travels in the arguments until PrepareArgs has it joined into
// target_credential. requiredApproval must keep the key required_approval, which ScopeOf reads; an
// empty text keeps the usual scope. The empty braces give no place for a reply, which matches the
// NONE in the row.
int32_t Nimbar_Tarrow::AddConnection(int32_t accountType, int32_t connectionType, int32_t targetType,
                                     const std::string& targetUser, const std::string& requesterCredential,
                                     const std::string& requiredApproval, bool async, AsyncRequestCallback callback,
                                     void* userData)
{
    return RunCall(kOpAddConnection, accountType,
                   MakeArgs({{"connection_type", connectionType},
                             {kTargetType, targetType},
                             {kTargetUser, targetUser},
                             {"requester_credential", requesterCredential},
                             {"required_approval", requiredApproval}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::DeleteConnection(NimbarRequest& request)
{
    return RunRequest(kOpDeleteConnection, request);
}

// Packs the same three arguments as GetConnection, so the opcode alone tells a deletion from a
// query.
int32_t Nimbar_Tarrow::DeleteConnection(int32_t accountType, int32_t connectionType, int32_t targetType,
                                        const std::string& targetUser, bool async, AsyncRequestCallback callback,
                                        void* userData)
{
    return RunCall(
        kOpDeleteConnection, accountType,
        MakeArgs({{"connection_type", connectionType}, {kTargetType, targetType}, {kTargetUser, targetUser}}), {},
        async, callback, userData);
}

int32_t Nimbar_Tarrow::GetConnection(NimbarRequest& request)
{
    return RunRequest(kOpGetConnection, request);
}

// There is no list parameter because the row's reply is NONE: the outcome is a code and not data.
int32_t Nimbar_Tarrow::GetConnection(int32_t accountType, int32_t connectionType, int32_t targetType,
                                     const std::string& targetUser, bool async, AsyncRequestCallback callback,
                                     void* userData)
{
    return RunCall(
        kOpGetConnection, accountType,
        MakeArgs({{"connection_type", connectionType}, {kTargetType, targetType}, {kTargetUser, targetUser}}), {},
        async, callback, userData);
}

int32_t Nimbar_Tarrow::ImportConnections(NimbarRequest& request)
{
    return RunRequest(kOpImportConnections, request);
}

// The source account travels under the same two target keys, but kTargetKeys sends it to
// from_credential instead of target_credential. `list` is the place for the reply. It is a raw
// pointer owned by the caller, so in an async call it must stay alive until the call is done; the
// same goes for the other methods that take a list.
int32_t Nimbar_Tarrow::ImportConnections(int32_t accountType, List* list, int32_t connectionType, int32_t sourceType,
                                         const std::string& sourceUser, const std::string& secret, bool async,
                                         AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpImportConnections, accountType,
                   MakeArgs({{"connection_type", connectionType},
                             {kTargetType, sourceType},
                             {kTargetUser, sourceUser},
                             {"secret", secret}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::ImportAccount(NimbarRequest& request)
{
    return RunRequest(kOpImportAccount, request);
}

// Differs from ImportConnections in what selects the import: importType is a text stored as
// import_type, where that method sends a number as connection_type. Both rows reply with a list
// marked kAccounts.
int32_t Nimbar_Tarrow::ImportAccount(int32_t accountType, List* list, int32_t sourceType, const std::string& sourceUser,
                                     const std::string& secret, const std::string& importType, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpImportAccount, accountType,
        MakeArgs(
            {{kTargetType, sourceType}, {kTargetUser, sourceUser}, {"secret", secret}, {"import_type", importType}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::ListConnections(NimbarRequest& request)
{
    return RunRequest(kOpListConnections, request);
}

// The game is stored as game_name, which kQueuedKeys maps to game, the name that the row checks.
// The row has no check for online, so a misspelt key would not be noticed there. A wire
// placeholder of kind uint leaves out a zero, so a limit or offset of 0 would then not be sent at
// all.
int32_t Nimbar_Tarrow::ListConnections(int32_t accountType, int32_t connectionType, List* list, uint32_t limit,
                                       uint32_t offset, const std::string& game, bool online,
                                       uint32_t secondsSinceLastLogin, bool async, AsyncRequestCallback callback,
                                       void* userData)
{
    return RunCall(kOpListConnections, accountType,
                   MakeArgs({{"connection_type", connectionType},
                             {"limit", limit},
                             {"offset", offset},
                             {"game_name", game},
                             {"online", online},
                             {"seconds_since_last_login", secondsSinceLastLogin}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::ListRequests(NimbarRequest& request)
{
    return RunRequest(kOpListRequests, request);
}

// The row writes request_type:int=2, but this form puts requestType into the arguments whatever
// its value, so a caller has to pass the type it wants and cannot leave it open.
int32_t Nimbar_Tarrow::ListRequests(int32_t accountType, List* list, int32_t requestType, uint32_t limit,
                                    uint32_t offset, const std::string& status, bool async,
                                    AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpListRequests, accountType,
                   MakeArgs({{"request_type", requestType}, {"limit", limit}, {"offset", offset}, {"status", status}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::ListSentRequests(NimbarRequest& request)
{
    return RunRequest(kOpListSentRequests, request);
}

// Takes no status, since the row for sent requests has no such check; request_type is handed over
// as in ListRequests.
int32_t Nimbar_Tarrow::ListSentRequests(int32_t accountType, List* list, int32_t requestType, uint32_t limit,
                                        uint32_t offset, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpListSentRequests, accountType,
                   MakeArgs({{"request_type", requestType}, {"limit", limit}, {"offset", offset}}), {list}, async,
                   callback, userData);
}

int32_t Nimbar_Tarrow::CancelRequest(NimbarRequest& request)
{
    return RunRequest(kOpCancelRequest, request);
}

// In this form the scope is left to the base, whereas ScopeOf gives the request form an empty one.
// The id is the sole argument and no account has to be joined, so kTargetKeys has no entry for the
// operation.
int32_t Nimbar_Tarrow::CancelRequest(int32_t accountType, const std::string& requestId, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpCancelRequest, accountType, MakeArgs({{"request_id", requestId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::AcceptRequest(NimbarRequest& request)
{
    return RunRequest(kOpAcceptRequest, request);
}

// Accepting, rejecting and ignoring send the same single argument and have rows that differ only
// in the opcode. A mixed-up opcode would compile and meet the same checks, yet run another
// operation.
int32_t Nimbar_Tarrow::AcceptRequest(int32_t accountType, const std::string& requestId, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAcceptRequest, accountType, MakeArgs({{"request_id", requestId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::RejectRequest(NimbarRequest& request)
{
    return RunRequest(kOpRejectRequest, request);
}

int32_t Nimbar_Tarrow::RejectRequest(int32_t accountType, const std::string& requestId, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRejectRequest, accountType, MakeArgs({{"request_id", requestId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::IgnoreRequest(NimbarRequest& request)
{
    return RunRequest(kOpIgnoreRequest, request);
}

int32_t Nimbar_Tarrow::IgnoreRequest(int32_t accountType, const std::string& requestId, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpIgnoreRequest, accountType, MakeArgs({{"request_id", requestId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::SetAccountInfo(NimbarRequest& request)
{
    return RunRequest(kOpSetAccountInfo, request);
}

// The language is stored as lang, which kQueuedKeys maps to the language that the row checks;
// username and country already match. Empty texts are put into the arguments like others, so this
// method does not mark a field as left out.
int32_t Nimbar_Tarrow::SetAccountInfo(int32_t accountType, const std::string& userName, const std::string& language,
                                      const std::string& country, bool async, AsyncRequestCallback callback,
                                      void* userData)
{
    return RunCall(kOpSetAccountInfo, accountType,
                   MakeArgs({{"username", userName}, {"lang", language}, {"country", country}}), {}, async, callback,
                   userData);
}

int32_t Nimbar_Tarrow::GetAccountInfo(NimbarRequest& request)
{
    return RunRequest(kOpGetAccountInfo, request);
}

// The account asked about comes from the target pair and ends up as credential, separate from
// accountType. The row is the only one with a second element number: LIST goes with
// kAccountElements and OBJECT with kAccounts.
int32_t Nimbar_Tarrow::GetAccountInfo(int32_t accountType, List* list, int32_t targetType,
                                      const std::string& targetUser, bool async, AsyncRequestCallback callback,
                                      void* userData)
{
    return RunCall(kOpGetAccountInfo, accountType, MakeArgs({{kTargetType, targetType}, {kTargetUser, targetUser}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::SetStatusLine(NimbarRequest& request)
{
    return RunRequest(kOpSetStatusLine, request);
}

// Stored as statusLine but checked as status_line. The two differ only in spelling, so the entry
// in kQueuedKeys that links them is easily forgotten when either is changed.
int32_t Nimbar_Tarrow::SetStatusLine(int32_t accountType, const std::string& statusLine, bool async,
                                     AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpSetStatusLine, accountType, MakeArgs({{"statusLine", statusLine}}), {}, async, callback,
                   userData);
}

// Groups and members

int32_t Nimbar_Tarrow::CreateGroup(NimbarRequest& request)
{
    // The request has to carry name, category and description, as GROUP_CHECKS spells them; the
    // keys with a group_ prefix belong to the parameter form.
    return RunRequest(kOpCreateGroup, request);
}

// The further fields pass through FieldsOf to become a JSON value, and the row has no check for
// them. membership is an index such as GetGroupMembershipType returns. The size that it gives for
// an unknown text lies past the end of the table, so a wire placeholder of kind membership would
// refuse the call.
int32_t Nimbar_Tarrow::CreateGroup(int32_t accountType, List* list, const std::string& name,
                                   const std::string& category, const std::string& description, uint32_t memberLimit,
                                   const std::string& groupId, int32_t membership, const Fields* fields, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpCreateGroup, accountType,
                   MakeArgs({{"group_name", name},
                             {"group_category", category},
                             {"group_description", description},
                             {"member_limit", memberLimit},
                             {"group_id", groupId},
                             {"membership", membership},
                             {"fields", FieldsOf(fields)}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::UpdateGroup(NimbarRequest& request)
{
    return RunRequest(kOpUpdateGroup, request);
}

// Packs the same seven arguments as CreateGroup. Both rows use GROUP_CHECKS, so the checks of
// group_id are the same for both operations. All the values go into the arguments each time; there
// is no way here to mark one as unchanged.
int32_t Nimbar_Tarrow::UpdateGroup(int32_t accountType, List* list, const std::string& name,
                                   const std::string& category, const std::string& description, uint32_t memberLimit,
                                   const std::string& groupId, int32_t membership, const Fields* fields, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpUpdateGroup, accountType,
                   MakeArgs({{"group_name", name},
                             {"group_category", category},
                             {"group_description", description},
                             {"member_limit", memberLimit},
                             {"group_id", groupId},
                             {"membership", membership},
                             {"fields", FieldsOf(fields)}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::DeleteGroup(NimbarRequest& request)
{
    return RunRequest(kOpDeleteGroup, request);
}

// group_id is already the name that the row checks, so this key needs no entry in kQueuedKeys.
int32_t Nimbar_Tarrow::DeleteGroup(int32_t accountType, const std::string& groupId, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteGroup, accountType, MakeArgs({{"group_id", groupId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::GetGroup(NimbarRequest& request)
{
    return RunRequest(kOpGetGroup, request);
}

// Takes a List although a single group is asked for; the row names both LIST and OBJECT as reply
// shapes.
int32_t Nimbar_Tarrow::GetGroup(int32_t accountType, List* list, const std::string& groupId, bool async,
                                AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetGroup, accountType, MakeArgs({{"group_id", groupId}}), {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::SearchGroups(NimbarRequest& request)
{
    return RunRequest(kOpSearchGroups, request);
}

// The category needs an entry of its own in kQueuedKeys, because entries are bound to an opcode:
// the one for kOpCreateGroup does not serve this call. The other three keys already match the row.
int32_t Nimbar_Tarrow::SearchGroups(int32_t accountType, List* list, const std::string& category,
                                    const std::string& keywords, uint32_t limit, uint32_t offset, bool async,
                                    AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpSearchGroups, accountType,
        MakeArgs({{"group_category", category}, {"keywords", keywords}, {"limit", limit}, {"offset", offset}}), {list},
        async, callback, userData);
}

int32_t Nimbar_Tarrow::GetGroupMember(NimbarRequest& request)
{
    return RunRequest(kOpGetGroupMember, request);
}

// The target pair becomes credential under TargetRule::Joined. The entry leaves ownWithoutTarget
// off, so when JoinTarget returns false PrepareArgs does not put "me" in its place.
int32_t Nimbar_Tarrow::GetGroupMember(int32_t accountType, List* list, const std::string& groupId, int32_t targetType,
                                      const std::string& targetUser, bool async, AsyncRequestCallback callback,
                                      void* userData)
{
    return RunCall(kOpGetGroupMember, accountType,
                   MakeArgs({{"group_id", groupId}, {kTargetType, targetType}, {kTargetUser, targetUser}}), {list},
                   async, callback, userData);
}

int32_t Nimbar_Tarrow::AddGroupMember(NimbarRequest& request)
{
    return RunRequest(kOpAddGroupMember, request);
}

// Shares its opcode, and so its entry in kTargetKeys, with JoinGroup. If JoinTarget returns false
// for the given pair, PrepareArgs therefore sets credential to "me" and the call is about the
// caller's own account.
int32_t Nimbar_Tarrow::AddGroupMember(int32_t accountType, const std::string& groupId, int32_t targetType,
                                      const std::string& targetUser, bool async, AsyncRequestCallback callback,
                                      void* userData)
{
    return RunCall(kOpAddGroupMember, accountType,
                   MakeArgs({{"group_id", groupId}, {kTargetType, targetType}, {kTargetUser, targetUser}}), {}, async,
                   callback, userData);
}

// Sends group_id alone. With no target keys there is nothing to join, so PrepareArgs sets
// credential to "me", which the row's credential check needs. A request form that joins a group
// goes through AddGroupMember and has to carry its credential itself.
int32_t Nimbar_Tarrow::JoinGroup(int32_t accountType, const std::string& groupId, bool async,
                                 AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAddGroupMember, accountType, MakeArgs({{"group_id", groupId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::RemoveGroupMember(NimbarRequest& request)
{
    return RunRequest(kOpRemoveGroupMember, request);
}

// Has the same fallback as AddGroupMember, with a weightier effect: when JoinTarget returns false
// for the pair, the removal is about the caller's own account.
int32_t Nimbar_Tarrow::RemoveGroupMember(int32_t accountType, const std::string& groupId, int32_t targetType,
                                         const std::string& targetUser, bool async, AsyncRequestCallback callback,
                                         void* userData)
{
    return RunCall(kOpRemoveGroupMember, accountType,
                   MakeArgs({{"group_id", groupId}, {kTargetType, targetType}, {kTargetUser, targetUser}}), {}, async,
                   callback, userData);
}

// The counterpart of JoinGroup on kOpRemoveGroupMember. It depends on ownWithoutTarget being set
// in that entry; otherwise PrepareArgs would leave credential unset.
int32_t Nimbar_Tarrow::LeaveGroup(int32_t accountType, const std::string& groupId, bool async,
                                  AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRemoveGroupMember, accountType, MakeArgs({{"group_id", groupId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::UpdateGroupMember(NimbarRequest& request)
{
    return RunRequest(kOpUpdateGroupMember, request);
}

// The parameters are in another order than in the other methods: groupId and fields come before
// accountType. accountType and targetType are both int32_t, so swapping them compiles. PrepareArgs
// has no "me" fallback for this opcode, so the target should be named even when it is the caller's
// own account.
int32_t Nimbar_Tarrow::UpdateGroupMember(const std::string& groupId, const Fields* fields, int32_t accountType,
                                         int32_t targetType, const std::string& targetUser, bool async,
                                         AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpUpdateGroupMember, accountType,
                   MakeArgs({{"group_id", groupId},
                             {kTargetType, targetType},
                             {kTargetUser, targetUser},
                             {"fields", FieldsOf(fields)}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::ListGroupMembers(NimbarRequest& request)
{
    return RunRequest(kOpListGroupMembers, request);
}

// The row carries kAccounts, the same element number as GetGroupMember. limit and offset go into
// the arguments as given; no upper bound is applied here.
int32_t Nimbar_Tarrow::ListGroupMembers(int32_t accountType, List* list, const std::string& groupId, uint32_t limit,
                                        uint32_t offset, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpListGroupMembers, accountType,
                   MakeArgs({{"group_id", groupId}, {"limit", limit}, {"offset", offset}}), {list}, async, callback,
                   userData);
}

// Events

int32_t Nimbar_Tarrow::CreateEvent(NimbarRequest& request)
{
    // The request has to use the names in EVENT_CHECKS, for example start_date and not the
    // startDate of the parameter form.
    return RunRequest(kOpCreateEvent, request);
}

// Five of the seven keys are mapped by kQueuedKeys: the three with an event_ prefix lose it, and
// startDate and endDate become start_date and end_date. The dates are texts that are not parsed
// here, so their format is up to the caller.
int32_t Nimbar_Tarrow::CreateEvent(int32_t accountType, List* list, const std::string& name,
                                   const std::string& description, const std::string& category,
                                   const std::string& startDate, const std::string& endDate, const std::string& groupId,
                                   const Fields* fields, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpCreateEvent, accountType,
                   MakeArgs({{"event_name", name},
                             {"event_description", description},
                             {"event_category", category},
                             {"startDate", startDate},
                             {"endDate", endDate},
                             {"group_id", groupId},
                             {"fields", FieldsOf(fields)}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::UpdateEvent(NimbarRequest& request)
{
    return RunRequest(kOpUpdateEvent, request);
}

// Packs the keys of CreateEvent plus eventId, which kQueuedKeys maps to event_id, the check that
// the row adds after EVENT_CHECKS. The five other renames are repeated there for this opcode, so a
// change to one event key has to be made in both groups of entries and in both methods.
int32_t Nimbar_Tarrow::UpdateEvent(int32_t accountType, List* list, const std::string& eventId, const std::string& name,
                                   const std::string& description, const std::string& category,
                                   const std::string& startDate, const std::string& endDate, const std::string& groupId,
                                   const Fields* fields, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpUpdateEvent, accountType,
                   MakeArgs({{"eventId", eventId},
                             {"event_name", name},
                             {"event_description", description},
                             {"event_category", category},
                             {"startDate", startDate},
                             {"endDate", endDate},
                             {"group_id", groupId},
                             {"fields", FieldsOf(fields)}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::DeleteEvent(NimbarRequest& request)
{
    return RunRequest(kOpDeleteEvent, request);
}

// The key eventId depends on this opcode's entry in kQueuedKeys, as the row checks event_id.
int32_t Nimbar_Tarrow::DeleteEvent(int32_t accountType, const std::string& eventId, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteEvent, accountType, MakeArgs({{"eventId", eventId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::GetEvent(NimbarRequest& request)
{
    return RunRequest(kOpGetEvent, request);
}

// Here the row itself checks eventId, so kQueuedKeys has no entry for the operation. Adding one
// that maps to event_id, as for DeleteEvent, would take the argument away from the row's check.
// The request form needs eventId as well.
int32_t Nimbar_Tarrow::GetEvent(int32_t accountType, List* list, const std::string& eventId, bool async,
                                AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetEvent, accountType, MakeArgs({{"eventId", eventId}}), {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::SearchEvents(NimbarRequest& request)
{
    return RunRequest(kOpSearchEvents, request);
}

// Only the category is renamed; the other keys already match the row. category, status and
// keywords are neighbouring texts, so a caller that swaps two of them gets no help from the
// compiler.
int32_t Nimbar_Tarrow::SearchEvents(int32_t accountType, List* list, const std::string& category,
                                    const std::string& status, const std::string& keywords, uint32_t limit,
                                    uint32_t offset, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpSearchEvents, accountType,
                   MakeArgs({{"event_category", category},
                             {"status", status},
                             {"keywords", keywords},
                             {"limit", limit},
                             {"offset", offset}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::SetEventTournament(NimbarRequest& request)
{
    return RunRequest(kOpSetEventTournament, request);
}

// Keeps eventId unrenamed, as GetEvent does, because its row checks that spelling. The row's reply
// is marked kEvents, so the list is of the same sort as that of the other event calls.
int32_t Nimbar_Tarrow::SetEventTournament(int32_t accountType, List* list, const std::string& eventId,
                                          const std::string& eventType, const std::string& leaderboard, bool async,
                                          AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpSetEventTournament, accountType,
                   MakeArgs({{"eventId", eventId}, {"event_type", eventType}, {"leaderboard", leaderboard}}), {list},
                   async, callback, userData);
}

int32_t Nimbar_Tarrow::AddEventAwards(NimbarRequest& request)
{
    return RunRequest(kOpAddEventAwards, request);
}

// Two renames apply: eventId to event_id, and the singular gift to the gifts that the row checks.
// Nothing here compares startRank with endRank, so keeping them in order is up to the caller.
int32_t Nimbar_Tarrow::AddEventAwards(int32_t accountType, const std::string& eventId, uint32_t startRank,
                                      uint32_t endRank, const std::string& gifts, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAddEventAwards, accountType,
                   MakeArgs({{"eventId", eventId}, {"start_rank", startRank}, {"end_rank", endRank}, {"gift", gifts}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::DeleteEventAwards(NimbarRequest& request)
{
    return RunRequest(kOpDeleteEventAwards, request);
}

// Sends the event and the start rank only; the row has no check for an end rank. The scope of this
// form comes from the base, while ScopeOf gives the request form an empty one.
int32_t Nimbar_Tarrow::DeleteEventAwards(int32_t accountType, const std::string& eventId, uint32_t startRank,
                                         bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteEventAwards, accountType, MakeArgs({{"eventId", eventId}, {"start_rank", startRank}}), {},
                   async, callback, userData);
}

// Walls, feeds and trophies

int32_t Nimbar_Tarrow::PostOnWall(NimbarRequest& request)
{
    return RunRequest(kOpPostOnWall, request);
}

// objectType is an index and not a name. A wire placeholder of kind objtype looks it up in the
// table of wall post object types and refuses the call when the index lies outside it.
int32_t Nimbar_Tarrow::PostOnWall(int32_t accountType, int32_t objectType, const std::string& objectId,
                                  const std::string& text, const std::string& language, bool async,
                                  AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpPostOnWall, accountType,
        MakeArgs({{"object_type", objectType}, {"object_id", objectId}, {"text", text}, {"language", language}}), {},
        async, callback, userData);
}

int32_t Nimbar_Tarrow::GetWall(NimbarRequest& request)
{
    return RunRequest(kOpGetWall, request);
}

// Takes sortType before language, whereas GetFeed takes language before sortType. Both are
// strings, so mixing up the two orders compiles.
int32_t Nimbar_Tarrow::GetWall(int32_t accountType, List* list, int32_t objectType, const std::string& objectId,
                               const std::string& sortType, const std::string& language, bool async,
                               AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpGetWall, accountType,
        MakeArgs(
            {{"object_type", objectType}, {"object_id", objectId}, {"sort_type", sortType}, {"language", language}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::GetFeed(NimbarRequest& request)
{
    return RunRequest(kOpGetFeed, request);
}

// The only operation under TargetRule::MeUnlessNamed. The target pair is put into the arguments in
// any case, and the rule given to JoinTarget decides what becomes of it; ownWithoutTarget is off,
// so PrepareArgs adds no "me" of its own.
int32_t Nimbar_Tarrow::GetFeed(int32_t accountType, List* list, int32_t connectionType, int32_t targetType,
                               const std::string& targetUser, const std::string& language, const std::string& sortType,
                               bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetFeed, accountType,
                   MakeArgs({{"connection_type", connectionType},
                             {kTargetType, targetType},
                             {kTargetUser, targetUser},
                             {"language", language},
                             {"sort_type", sortType}}),
                   {list}, async, callback, userData);
}

int32_t Nimbar_Tarrow::AwardTrophy(NimbarRequest& request)
{
    return RunRequest(kOpAwardTrophy, request);
}

// Its row is the only one with the scope social_trophies; listing trophies stays with plain
// social, so the two calls do not share a scope in the table.
int32_t Nimbar_Tarrow::AwardTrophy(int32_t accountType, const std::string& trophyId, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAwardTrophy, accountType, MakeArgs({{"trophy_id", trophyId}}), {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::ListTrophies(NimbarRequest& request)
{
    return RunRequest(kOpListTrophies, request);
}

// The only operation under TargetRule::AlwaysJoined, so a change to the Joined entries does not
// carry over to it. The game is stored under the row's own name, unlike in ListConnections, which
// stores game_name and depends on a rename.
int32_t Nimbar_Tarrow::ListTrophies(int32_t accountType, List* list, int32_t targetType, const std::string& targetUser,
                                    const std::string& game, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpListTrophies, accountType,
                   MakeArgs({{kTargetType, targetType}, {kTargetUser, targetUser}, {"game", game}}), {list}, async,
                   callback, userData);
}

int32_t Nimbar_Tarrow::VoteOnWallPost(NimbarRequest& request)
{
    return RunRequest(kOpVoteOnWallPost, request);
}

// objectId, activityId and activityType are neighbouring texts, so their order in the call is all
// that keeps them apart. The object type is an index, as in PostOnWall.
int32_t Nimbar_Tarrow::VoteOnWallPost(int32_t accountType, int32_t objectType, const std::string& objectId,
                                      const std::string& activityId, const std::string& activityType, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpVoteOnWallPost, accountType,
                   MakeArgs({{"object_type", objectType},
                             {"object_id", objectId},
                             {"activity_id", activityId},
                             {"activity_type", activityType}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Tarrow::RetrieveFromUrl(NimbarRequest& request)
{
    return RunRequest(kOpRetrieveFromUrl, request);
}

// Takes no account: 0 is passed where the other methods give accountType, and the row's scope is
// nullptr. The reply is raw data, so `data` and `size` are set by name and the output's other
// fields keep their defaults. Both pointers must stay valid until an async call is done. With a
// wire path such as "{=URL}", BuildWireRequest takes the url as given, adds no host and sets the
// request's opcode to 0.
int32_t Nimbar_Tarrow::RetrieveFromUrl(const std::string& url, char** data, int32_t* size, bool async,
                                       AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRetrieveFromUrl, 0, MakeArgs({{"URL", url}}), {.data = data, .size = size}, async, callback,
                   userData);
}

}  // namespace nimbar
