#include "nimbar/storage/Nimbar_Dorvane.h"

#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/storage/Dorvane.h"
#include "nimbar/storage/UserProfile.h"

#include <cvwebtools/Json.h>

#include <algorithm>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

constexpr CallReply NONE = CallReply::None;
constexpr CallReply LIST = CallReply::List;
constexpr CallReply OBJECT = CallReply::Object;
constexpr CallReply SAME = CallReply::Same;
constexpr int32_t kProfiles = 20;
constexpr int32_t kVisibility = 21;
constexpr int32_t kPrivate = 0;  ///< the visibility index whose writes need the restricted scope
constexpr const char* kScope = "storage";
constexpr const char* kAdminScope = "storage_admin";

// clang-format off
constexpr CallRow kCalls[] = {
    {kOpSetData, 0, "+key:string +data:string +credential:string +visibility:int", kScope, NONE, 0, SAME, -1, "key data"},
    {kOpGetData, 0, "+key:string +credential:string", kScope, CallReply::Text, 0, CallReply::Data, -1, "key", true, true, true},
    {kOpGetDataForCredential, kOpGetData, "", kScope, CallReply::Data, 0, SAME, -1, "key", false},
    {kOpDeleteData, 0, "+key:string", kScope, NONE, 0, SAME, -1, "key"},
    {kOpSetDataCheckEtag, kOpSetData, "+key:string +data:string +credential:string +e-tag:string +visibility:int", kScope, NONE, 0, SAME, -1, "key data"},
    {kOpGetDataCheckEtag, kOpGetData, "+key:string +credential:string +e-tag:string", kScope, CallReply::Data},
    {kOpSetProfile, 0, "+object:string +credential:string selector:string operation:string visibility:int=3", kScope, NONE},
    {kOpGetProfile, 0, "+credential:string +include_fields:string selector:string", kScope, LIST, kProfiles, OBJECT},
    {kOpDeleteProfile, 0, "", kScope, NONE},
    {kOpCreateMatcher, 0, "+name:string +condition:string", kAdminScope, NONE, 0, SAME, -1, "name"},
    {kOpGetMatches, 0, "+name:string +limit:uint +include_fields:string", kScope, LIST, kProfiles},
    {kOpDeleteMatcher, 0, "+name:string", kAdminScope, NONE, 0, SAME, -1, "name"},
    {kOpListMatchers, 0, "", kAdminScope, LIST, kProfiles},
    {kOpSetProfileVisibility, 0, "+visibility:string", kScope, NONE},
    {kOpGetProfileVisibility, 0, "", kScope, LIST, kVisibility, OBJECT},
    {kOpGetProfiles, 0, "+credentials:string +include_fields:string", kScope, LIST, kProfiles},
};
// clang-format on

/// The keys under which the parameter forms keep the arguments that their rows read under another name.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpGetData, "kestrinToken", "token"},          {kOpSetDataCheckEtag, "Etag", "e-tag"},
    {kOpGetDataCheckEtag, "Etag", "e-tag"},         {kOpSetProfile, "forCredential", "credential"},
    {kOpGetProfile, "forCredential", "credential"}, {kOpCreateMatcher, "matcherName", "name"},
    {kOpGetMatches, "matcherName", "name"},         {kOpDeleteMatcher, "matcherName", "name"},
};

/// The data calls whose parameter form names the item's owner by a credential type and a user name.
constexpr int32_t kTargetedCalls[] = {kOpSetData, kOpGetDataForCredential, kOpSetDataCheckEtag, kOpGetDataCheckEtag};
constexpr const char* kTargetType = "forCredentials";
constexpr const char* kTargetUser = "forUsername";
constexpr const char* kOwnData = "me";

std::unique_ptr<BaseServiceManager> MakeDorvane(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Dorvane>(url, clientId);
}

}  // namespace

Nimbar_Dorvane::Nimbar_Dorvane() : ServiceFrontEnd(kSlotStorage, "storage", &MakeDorvane, kCalls, kQueuedKeys) {}

void Nimbar_Dorvane::PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request)
{
    if (request != nullptr)
        return;
    if (std::find(std::begin(kTargetedCalls), std::end(kTargetedCalls), call.opcode) != std::end(kTargetedCalls))
        JoinTarget(args, kTargetType, kTargetUser, "credential", TargetRule::MeUnlessNamed);
    if (call.opcode == kOpGetData && !args.isMember("credential"))
        args["credential"] = kOwnData;  // reading with a given token reads the token's own item
    if (call.opcode == kOpSetProfile && args.isMember("profile"))
    {
        args["object"] = StyledText(args["profile"]);
        args.removeMember("profile");
    }
    if (call.opcode == kOpSetProfileVisibility && !json::Member(args, "visibility").isString())
        args["visibility"] = StyledText(args["visibility"]);
}

std::string Nimbar_Dorvane::ScopeOf(const CallRow& call, const Json::Value& args, bool requestForm)
{
    if (call.opcode == kOpSetProfile && json::AsInt(json::Member(args, "visibility"), -1) == kPrivate)
        return "storage storage_restricted";
    return ServiceFrontEnd::ScopeOf(call, args, requestForm);
}

int32_t Nimbar_Dorvane::SetData(NimbarRequest& request)
{
    return RunRequest(kOpSetData, request);
}

int32_t Nimbar_Dorvane::SetData(const std::string& key, const std::string& data, int32_t accountType,
                                int32_t targetType, const std::string& targetUser, int32_t visibility, bool async,
                                AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpSetData, accountType,
                   MakeArgs({{"key", key},
                             {"data", data},
                             {kTargetType, targetType},
                             {kTargetUser, targetUser},
                             {"visibility", visibility}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Dorvane::GetData(NimbarRequest& request)
{
    return RunRequest(kOpGetData, request);
}

int32_t Nimbar_Dorvane::GetData(const std::string& key, const std::string& token, char** data, int32_t* size,
                                bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetData, 0, MakeArgs({{"key", key}, {"kestrinToken", token}}), {.data = data, .size = size},
                   async, callback, userData);
}

int32_t Nimbar_Dorvane::GetDataForCredential(const std::string& key, char** data, int32_t* size, int32_t accountType,
                                             int32_t targetType, const std::string& targetUser, bool async,
                                             AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetDataForCredential, accountType,
                   MakeArgs({{"key", key}, {kTargetType, targetType}, {kTargetUser, targetUser}}),
                   {.data = data, .size = size}, async, callback, userData);
}

int32_t Nimbar_Dorvane::DeleteData(NimbarRequest& request)
{
    return RunRequest(kOpDeleteData, request);
}

int32_t Nimbar_Dorvane::DeleteData(const std::string& key, int32_t accountType, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteData, accountType, MakeArgs({{"key", key}}), {}, async, callback, userData);
}

int32_t Nimbar_Dorvane::SetDataCheckEtag(NimbarRequest& request)
{
    return RunRequest(kOpSetDataCheckEtag, request);
}

int32_t Nimbar_Dorvane::SetDataCheckEtag(const std::string& key, const std::string& etag, const std::string& data,
                                         int32_t accountType, int32_t targetType, const std::string& targetUser,
                                         int32_t visibility, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpSetDataCheckEtag, accountType,
                   MakeArgs({{"key", key},
                             {"Etag", etag},
                             {"data", data},
                             {kTargetType, targetType},
                             {kTargetUser, targetUser},
                             {"visibility", visibility}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Dorvane::GetDataCheckEtag(NimbarRequest& request)
{
    return RunRequest(kOpGetDataCheckEtag, request);
}

int32_t Nimbar_Dorvane::GetDataCheckEtag(const std::string& key, const std::string& etag, char** data, int32_t* size,
                                         int32_t accountType, int32_t targetType, const std::string& targetUser,
                                         bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpGetDataCheckEtag, accountType,
                   MakeArgs({{"key", key}, {"Etag", etag}, {kTargetType, targetType}, {kTargetUser, targetUser}}),
                   {.data = data, .size = size}, async, callback, userData);
}

int32_t Nimbar_Dorvane::SetProfile(NimbarRequest& request)
{
    return RunRequest(kOpSetProfile, request);
}

int32_t Nimbar_Dorvane::SetProfile(int32_t accountType, const Json::Value& profile, int32_t visibility,
                                   const std::string& targetCredential, const std::string& selector,
                                   const std::string& operation, bool async, AsyncRequestCallback callback,
                                   void* userData)
{
    return RunCall(kOpSetProfile, accountType,
                   MakeArgs({{"profile", profile},
                             {"visibility", visibility},
                             {"forCredential", targetCredential},
                             {"selector", selector},
                             {"operation", operation}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Dorvane::GetProfile(NimbarRequest& request)
{
    return RunRequest(kOpGetProfile, request);
}

int32_t Nimbar_Dorvane::GetProfile(int32_t accountType, List* list, const std::string& targetCredential,
                                   const std::string& includeFields, const std::string& selector, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpGetProfile, accountType,
        MakeArgs({{"forCredential", targetCredential}, {"include_fields", includeFields}, {"selector", selector}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Dorvane::DeleteProfile(NimbarRequest& request)
{
    return RunRequest(kOpDeleteProfile, request);
}

int32_t Nimbar_Dorvane::DeleteProfile(int32_t accountType, bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteProfile, accountType, MakeArgs({}), {}, async, callback, userData);
}

int32_t Nimbar_Dorvane::CreateMatcher(NimbarRequest& request)
{
    return RunRequest(kOpCreateMatcher, request);
}

int32_t Nimbar_Dorvane::CreateMatcher(int32_t accountType, const std::string& name, const std::string& condition,
                                      bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpCreateMatcher, accountType, MakeArgs({{"matcherName", name}, {"condition", condition}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Dorvane::GetMatches(NimbarRequest& request)
{
    return RunRequest(kOpGetMatches, request);
}

int32_t Nimbar_Dorvane::GetMatches(int32_t accountType, List* list, const std::string& name,
                                   const std::string& includeFields, uint32_t limit, const Fields* fields, bool async,
                                   AsyncRequestCallback callback, void* userData)
{
    return RunCall(
        kOpGetMatches, accountType,
        MakeArgs(
            {{"matcherName", name}, {"include_fields", includeFields}, {"limit", limit}, {"fields", FieldsOf(fields)}}),
        {list}, async, callback, userData);
}

int32_t Nimbar_Dorvane::DeleteMatcher(NimbarRequest& request)
{
    return RunRequest(kOpDeleteMatcher, request);
}

int32_t Nimbar_Dorvane::DeleteMatcher(int32_t accountType, const std::string& name, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpDeleteMatcher, accountType, MakeArgs({{"matcherName", name}}), {}, async, callback, userData);
}

int32_t Nimbar_Dorvane::ListMatchers(NimbarRequest& request)
{
    return RunRequest(kOpListMatchers, request);
}

int32_t Nimbar_Dorvane::ListMatchers(int32_t accountType, List* list, bool async, AsyncRequestCallback callback,
                                     void* userData)
{
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    // This form runs the request form on a request of its own: the list reply replaces what the caller's list held,
    // and a queued call completes as that request does.
    NimbarRequest request;
    request["accountType"] = accountType;
    request.SetOutputVector(list);
    if (async)
        request.SetCallbackForHandle(callback, userData);
    return RunRequest(kOpListMatchers, request);
}

int32_t Nimbar_Dorvane::SetProfileVisibility(NimbarRequest& request)
{
    return RunRequest(kOpSetProfileVisibility, request);
}

int32_t Nimbar_Dorvane::SetProfileVisibility(int32_t accountType, const Json::Value& visibility, bool async,
                                             AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpSetProfileVisibility, accountType, MakeArgs({{"visibility", visibility}}), {}, async, callback,
                   userData);
}

int32_t Nimbar_Dorvane::GetProfileVisibility(NimbarRequest& request)
{
    return RunRequest(kOpGetProfileVisibility, request);
}

int32_t Nimbar_Dorvane::GetProfileVisibility(int32_t accountType, List* list, bool async, AsyncRequestCallback callback,
                                             void* userData)
{
    return RunCall(kOpGetProfileVisibility, accountType, MakeArgs({}), {list}, async, callback, userData);
}

int32_t Nimbar_Dorvane::GetProfiles(NimbarRequest& request)
{
    return RunRequest(kOpGetProfiles, request);
}

int32_t Nimbar_Dorvane::GetProfiles(int32_t accountType, List* list, const std::string& credentials,
                                    const std::string& includeFields, bool async, AsyncRequestCallback callback,
                                    void* userData)
{
    return RunCall(kOpGetProfiles, accountType,
                   MakeArgs({{"credentials", credentials}, {"include_fields", includeFields}}), {list}, async, callback,
                   userData);
}

UserProfile* Nimbar_Dorvane::GetUserProfile()
{
    return UserProfile::GetInstance();
}

int32_t Nimbar_Dorvane::RunQueued(AsyncRequestImpl& operation)
{
    if (operation.opCode < kOpUserProfileInitialize || operation.opCode > kOpUserProfileDelete)
        return ServiceFrontEnd::RunQueued(operation);
    return UserProfile::RunQueued(operation);
}

}  // namespace nimbar
