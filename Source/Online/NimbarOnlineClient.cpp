/*
 * Turns the game's online calls, an operation code with JSON parameters, into calls of the Nimbar
 * library and its answers into an `OnlineReply`. `Send` first looks for a social form and
 * otherwise goes through `Start`, which picks the service by operation code. Each call has a
 * record on the heap whose raw pointer travels through the library and comes back in `Finished` or
 * `FormFinished`, which take it over, build the reply and free it. A call that the library refuses
 * is answered at once, inside `Send`.
 */
#include "Online/NimbarOnlineClient.h"

#include "nimbar/assets/Nimbar_Corla.h"
#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/config/Nimbar_Quorra.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/locator/Lumeth.h"
#include "nimbar/messaging/Nimbar_Pellin.h"
#include "nimbar/services/ServiceFrontEnd.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "nimbar/storage/Nimbar_Dorvane.h"
#include "nimbar/storage/UserProfile.h"

#include <cstdlib>

#include "cvwebtools/Json.h"

namespace
{

namespace json = cvwebtools::json;

/// The storage service's visibility index of what only its owner reads.
constexpr int32_t kPrivateVisibility = 0;

/// One request in flight: what its completion hands back, and where the library writes its results. Freed by the
/// completion, which the library runs exactly once for every call that it accepted.
struct InFlight
{
    int32_t opCode = 0;
    OnlineCompletion done;
    // The library gets the addresses of this and the following members and writes to them while
    // the call runs. The record must therefore stay where it is until `Finished` takes it over.
    int64_t time = 0;
    std::string url;
    std::vector<nimbar::BaseJSONServiceResponse> responses;
    char* data = nullptr;  ///< a buffer of the library's, freed here
    int32_t size = 0;

    // `free` accepts null, so calls without a buffer need no test. A copy of the record would own
    // the same buffer and free it twice, which is why it is passed on by pointer.
    ~InFlight() { std::free(data); }
};

/// The operations whose reply is the player's profile document as the library keeps it after the call.
bool RepliesWithMyProfile(int32_t opCode)
{
    // Both operations run through the `UserProfile` instance, where `Finished` then picks up the
    // document.
    return opCode == OnlineOp::kLoadMyProfile || opCode == OnlineOp::kMergeProfile;
}

void Finished(int32_t, const std::string& reply, int32_t result, void* user)
{
    // Takes back the ownership that `Send` released. The record, with its buffer and responses,
    // lives until this function returns, so all that the reply needs is copied out of it.
    std::unique_ptr<InFlight> call(static_cast<InFlight*>(user));
    OnlineReply finished;
    finished.opCode = call->opCode;
    finished.result = result;
    // The locator writes its answer into `url` and not into the reply text.
    finished.text = call->opCode == OnlineOp::kLocateService ? call->url : reply;
    finished.serverTime = call->time;
    for (const nimbar::BaseJSONServiceResponse& response : call->responses)
        finished.responses.push_back(response.GetJSONMessage());
    // A downloaded buffer replaces the reply text. Its length is given explicitly, so zero bytes
    // inside it are kept in both copies.
    if (call->data && call->size > 0)
    {
        finished.data.assign(call->data, call->data + call->size);
        finished.text.assign(call->data, static_cast<size_t>(call->size));
    }
    // Asked for on success alone, so that a failed call does not pass off an older document as its
    // result. If the profile cannot be read, the reply still counts as a success but carries no
    // document from here.
    if (result == 0 && RepliesWithMyProfile(call->opCode))
    {
        Json::Value document;
        if (nimbar::UserProfile::GetInstance()->GetProfile(document) == 0)
            finished.responses.push_back(document);
    }
    // The etag is kept by the library's configuration service and not in the record, so it is
    // fetched here. The caller can hand it in again as "etag" with a later `kGetConfig`.
    if (call->opCode == OnlineOp::kGetConfig)
        if (nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance())
            facade->GetQuorra().GetConfigEtag(finished.etag);
    call->done(std::move(finished));
}

/// A call of the social graph's request forms: the parameters and free fields go into a request object, whose
/// completion hands its reply back. Freed by that completion.
struct FormCall
{
    int32_t opCode = 0;
    OnlineCompletion done;
};

void FormFinished(nimbar::NimbarRequest& request)
{
    // The request carries the record as its user data, set in `SendSocialForm`. Taking it into a
    // `unique_ptr` frees it after the completion has run.
    std::unique_ptr<FormCall> call(static_cast<FormCall*>(request.GetUserData()));
    OnlineReply finished;
    finished.opCode = call->opCode;
    finished.result = request.GetResponseCode();
    std::vector<nimbar::BaseJSONServiceResponse> responses;
    // If the responses cannot be read the list stays empty, and the caller has the response code
    // and the text to go by.
    if (request.GetResponses(responses) == 0)
        for (const nimbar::BaseJSONServiceResponse& response : responses)
            finished.responses.push_back(response.GetJSONMessage());
    request.GetResponseString(finished.text);
    call->done(std::move(finished));
}

using SocialForm = int32_t (nimbar::Nimbar_Tarrow::*)(nimbar::NimbarRequest&);

/// The social graph's operations that the clans send, by operation code.
SocialForm FindSocialForm(int32_t opCode)
{
    // An operation listed here does not reach `Start`, because `Send` asks this table first. The
    // forms share one signature, so a new one needs just another line here.
    switch (opCode)
    {
    case OnlineOp::kCreateGroup: return &nimbar::Nimbar_Tarrow::CreateGroup;
    case OnlineOp::kUpdateGroup: return &nimbar::Nimbar_Tarrow::UpdateGroup;
    case OnlineOp::kDeleteGroup: return &nimbar::Nimbar_Tarrow::DeleteGroup;
    case OnlineOp::kGetGroup: return &nimbar::Nimbar_Tarrow::GetGroup;
    case OnlineOp::kAddGroupMember: return &nimbar::Nimbar_Tarrow::AddGroupMember;
    case OnlineOp::kRemoveGroupMember: return &nimbar::Nimbar_Tarrow::RemoveGroupMember;
    case OnlineOp::kListGroupMembers: return &nimbar::Nimbar_Tarrow::ListGroupMembers;
    case OnlineOp::kListRequests: return &nimbar::Nimbar_Tarrow::ListRequests;
    case OnlineOp::kAcceptRequest: return &nimbar::Nimbar_Tarrow::AcceptRequest;
    case OnlineOp::kRejectRequest: return &nimbar::Nimbar_Tarrow::RejectRequest;
    case OnlineOp::kIgnoreRequest: return &nimbar::Nimbar_Tarrow::IgnoreRequest;
    case OnlineOp::kPostOnWall: return &nimbar::Nimbar_Tarrow::PostOnWall;
    case OnlineOp::kGetWall: return &nimbar::Nimbar_Tarrow::GetWall;
    default: return nullptr;
    }
}

/// Parameters of the game's own that the services do not read.
bool IsGameKey(const std::string& key)
{
    // `SendSocialForm` leaves these out of the request's parameters. "fields" still has an effect,
    // as its members are passed separately as additional fields.
    return key == "fields" || key == "clan_request" || key == "reply" || key == "search";
}

class NimbarOnlineClient final : public OnlineClient
{
public:
    // Counts this client as a user of the shared library instance; `Shutdown` takes it off again,
    // once.
    NimbarOnlineClient() { nimbar::Nimbar::GetInstance()->AddUser(); }
    ~NimbarOnlineClient() override { Shutdown(); }

    bool IsInitialized() const override { return nimbar::Nimbar::IsInitialized(); }

    void Send(OnlineCall call, OnlineCompletion done) override
    {
        // A null form means that the operation is not one of the social graph's forms and is left
        // to `Start`.
        if (const SocialForm form = FindSocialForm(call.opCode))
        {
            SendSocialForm(form, call, std::move(done));
            return;
        }
        auto inFlight = std::make_unique<InFlight>();
        inFlight->opCode = call.opCode;
        inFlight->done = std::move(done);
        // Kept because `release()` empties the smart pointer, while `Start` needs the plain
        // address and the refusal below still reads the record.
        InFlight* raw = inFlight.get();
        const int32_t accepted = Start(call, *raw);
        // From here on an accepted record must not be touched, because the completion may free it
        // at any time. `release()` merely gives up the pointer and does not look at the record.
        if (accepted == 0)
        {
            inFlight.release();  // the completion owns it now
            return;
        }
        // Refused before anything was queued: the refusal is the reply.
        OnlineReply refused;
        refused.opCode = call.opCode;
        refused.result = accepted;
        // Runs before `Send` returns, so a caller must be ready for its completion while it is
        // still inside the call. The record is freed afterwards by `inFlight`.
        raw->done(std::move(refused));
    }

    std::string GetStatusInfo() const override
    {
        nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance();
        if (!facade)
            return {};
        // The lock covers both the lookup of the locator and the reading of its status, and is
        // released on return, after the text has been copied.
        std::lock_guard lock(facade->GetServiceMutex(nimbar::kSlotLocator));
        auto* locator = dynamic_cast<nimbar::Lumeth*>(facade->GetServiceManager(nimbar::kSlotLocator));
        return locator ? locator->GetStatusInfo() : std::string();
    }

    std::string GetCredentialDetail(int32_t credentialType, int32_t what) const override
    {
        std::string detail;
        // A failed query may have left something in `detail`, so it is cleared; callers see an
        // empty text for a failure and for a missing library alike.
        if (nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance())
            if (facade->GetCredentialDetails(credentialType, static_cast<uint32_t>(what), detail) != 0)
                detail.clear();
        return detail;
    }

    std::string GetAccessToken(int32_t credentialType) const override
    {
        nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance();
        return facade ? facade->GetAccessToken(credentialType) : std::string();
    }

    std::string GetServiceUrl(const std::string& service) const override
    {
        // Two service names are known here. Another name gives slot -1 and, by the test below, an
        // empty address.
        const int32_t slot = service == "auth" ? nimbar::kSlotAuth : service == "storage" ? nimbar::kSlotStorage : -1;
        nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance();
        if (!facade || slot < 0)
            return {};
        auto* front = Front<nimbar::ServiceFrontEnd>(facade, slot);
        return front ? front->GetServiceUrl() : std::string();
    }

    void Logout() override { nimbar::Nimbar::Logout(); }

    void Shutdown() override
    {
        // Called directly and again by the destructor; the flag makes the second call do nothing,
        // so the user is not removed twice.
        if (m_shutDown)
            return;
        m_shutDown = true;
        if (nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance())
        {
            // The user has to be removed first, because `facade` is no longer valid once the
            // instance is destroyed.
            facade->RemoveUser();
            nimbar::Nimbar::DestroyInstance();
        }
    }

private:
    static void SendSocialForm(SocialForm form, const OnlineCall& call, OnlineCompletion done)
    {
        nimbar::NimbarRequest request;
        // Parameters keep their names and values, so a caller has to use the names that the
        // service expects.
        for (const std::string& key : json::MemberNames(call.params))
            if (!IsGameKey(key))
                request[key] = json::Member(call.params, key);
        const Json::Value& extra = json::Member(call.params, "fields");
        // Taken only when it is an object with at least one member. An array or a missing value
        // leaves the request without additional fields.
        if (json::ArraySize(extra) == 0 && !json::MemberNames(extra).empty())
        {
            std::map<std::string, std::string> fields;
            // The map holds text, so values of other types are converted on the way.
            for (const std::string& key : json::MemberNames(extra))
                fields[key] = json::AsString(json::Member(extra, key));
            request.SetAdditionalFields(fields);
        }
        auto pending = std::make_unique<FormCall>();
        pending->opCode = call.opCode;
        pending->done = std::move(done);
        FormCall* raw = pending.get();
        // Has to be set before the form is called, since `FormFinished` finds its record through
        // the request's user data.
        request.SetCallback(&FormFinished, raw);
        auto* social = Front<nimbar::Nimbar_Tarrow>(nimbar::Nimbar::GetInstance(), nimbar::kSlotSocial);
        // A missing social service is treated like a refusal: the code is not 0, so the record
        // stays here and its completion is answered below.
        const int32_t accepted = social ? (social->*form)(request) : nimbar::result::kUnknownOperation;
        if (accepted == 0)
        {
            pending.release();  // the completion owns it now
            return;
        }
        OnlineReply refused;
        refused.opCode = call.opCode;
        refused.result = accepted;
        // As in `Send`, the completion runs before the function returns, and `pending` frees the
        // record after that.
        raw->done(std::move(refused));
    }

    /// Hands the call to the library; 0 when it will complete through `Finished`.
    static int32_t Start(const OnlineCall& call, InFlight& inFlight)
    {
        nimbar::Nimbar* facade = nimbar::Nimbar::GetInstance();
        const Json::Value& params = call.params;
        const auto text = [&params](const char* key) { return json::AsString(json::Member(params, key)); };
        // "credential_type" wins and "accountType" is the fallback. With 3 and 5 given the result
        // is 3; with just "accountType" 5 it is 5.
        const int32_t credentialType =
            json::AsInt(json::Member(params, "credential_type"), json::AsInt(json::Member(params, "accountType")));
        void* user = &inFlight;
        // A case reaches its `break` when the library has no matching front end for the slot. It
        // then ends in the unknown-operation code below, which `Send` turns into a refusal.
        switch (call.opCode)
        {
        case OnlineOp::kInitialize: return facade->Initialize(text("client_id"), true, &Finished, user);
        // The time is written into the record, from where `Finished` copies it into the reply.
        case OnlineOp::kServerTime: return facade->GetServerTime(&inFlight.time, true, &Finished, user);
        case OnlineOp::kLocateService:
            return facade->GetServiceUrl(text("service"), &inFlight.url, true, &Finished, user);
        case OnlineOp::kLogin:
            // A scope selects authorization, and user name and password are then not read. Without
            // one the call is a login with both.
            if (!text("scope").empty())
                return facade->Authorize(text("scope"), credentialType, true, &Finished, user);
            return facade->Login(credentialType, text("username"), text("password"), true, &Finished, user);
        case OnlineOp::kAddCredential:
            if (auto* auth = Front<nimbar::Nimbar_Kestrin>(facade, nimbar::kSlotAuth))
                return auth->AddCredential(text("username"), text("password"), credentialType,
                                           json::AsInt(json::Member(params, "credentialsToLinkTo")), text("if_exists"),
                                           true, &Finished, user);
            break;
        case OnlineOp::kUserInfo:
            if (auto* auth = Front<nimbar::Nimbar_Kestrin>(facade, nimbar::kSlotAuth))
                return auth->LoginWithStoredCredentials(credentialType, &inFlight.responses, true, &Finished, user);
            break;
        case OnlineOp::kRegisterDevice:
            if (auto* auth = Front<nimbar::Nimbar_Kestrin>(facade, nimbar::kSlotAuth))
                return auth->RegisterDevice(credentialType, text("model"), text("carrier"), text("country"),
                                            text("language"), true, &Finished, user);
            break;
        case OnlineOp::kStoreItem:
            // Stored as private, so other accounts cannot read the item unless its visibility is
            // changed.
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
                return storage->SetData(text("key"), text("data"), credentialType, credentialType, "",
                                        kPrivateVisibility, true, &Finished, user);
            break;
        case OnlineOp::kReadItem:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
            {
                // "me", or the credential "type:user" of another account.
                const std::string credential = text("credential");
                const size_t colon = credential.find(':');
                // Split at the first colon, so a user id may contain more of them: "5:ab:c" gives
                // "ab:c". "me" has no colon and gives an empty target.
                const std::string targetUser = colon == std::string::npos ? "" : credential.substr(colon + 1);
                return storage->GetDataForCredential(text("key"), &inFlight.data, &inFlight.size, credentialType,
                                                     credentialType, targetUser, true, &Finished, user);
            }
            break;
        case OnlineOp::kDeleteItem:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
                return storage->DeleteData(text("key"), credentialType, true, &Finished, user);
            break;
        case OnlineOp::kSetVisibility:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
            {
                Json::Value visibility;
                // The visibility comes as JSON text inside the parameters and is parsed because
                // the library takes a JSON value.
                json::Parse(text("visibility"), visibility);
                return storage->SetProfileVisibility(credentialType, visibility, true, &Finished, user);
            }
            break;
        case OnlineOp::kWriteProfile:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
            {
                Json::Value object;
                // Here the object is JSON text that has to be parsed, whereas `kMergeProfile`
                // below takes it as a JSON value. Callers must not mix up the two forms.
                json::Parse(text("object"), object);
                return storage->SetProfile(credentialType, object, kPrivateVisibility, text("credential"),
                                           text("selector"), text("operation"), true, &Finished, user);
            }
            break;
        case OnlineOp::kMatchProfiles:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
            {
                nimbar::Nimbar_Dorvane::Fields fields;
                const Json::Value& extra = json::Member(params, "fields");
                // Each member becomes a pair of name and text for the library's field map; without
                // "fields" the map is empty.
                for (const std::string& key : json::MemberNames(extra))
                    fields[key] = json::AsString(json::Member(extra, key));
                return storage->GetMatches(credentialType, &inFlight.responses, text("name"), text("include_fields"),
                                           json::AsUInt(json::Member(params, "limit")), &fields, true, &Finished, user);
            }
            break;
        case OnlineOp::kReadProfile:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
                return storage->GetProfile(credentialType, &inFlight.responses, text("credential"),
                                           text("include_fields"), text("selector"), true, &Finished, user);
            break;
        case OnlineOp::kReadProfiles:
            if (auto* storage = Front<nimbar::Nimbar_Dorvane>(facade, nimbar::kSlotStorage))
                return storage->GetProfiles(credentialType, &inFlight.responses, text("credentials"),
                                            text("include_fields"), true, &Finished, user);
            break;
        case OnlineOp::kLeaderboardTop:
        case OnlineOp::kLeaderboardAround:
            if (auto* boards = Front<nimbar::Nimbar_Zenthor>(facade, nimbar::kSlotLeaderboard))
            {
                // A true "sort" means ascending order. It applies to both leaderboard operations,
                // which share the board name and the limit.
                const bool ascending = json::AsBool(json::Member(params, "sort"));
                const int32_t limit = json::AsInt(json::Member(params, "limit"));
                if (call.opCode == OnlineOp::kLeaderboardTop)
                    return boards->RetriveTopOfLeaderboard(credentialType, text("name"), &inFlight.responses, ascending,
                                                           0, limit, true, &Finished, user);
                const std::string entry = text("entry_id");
                // Without an entry id the list is centred on the player's own entry, "me".
                return boards->RetrieveLeaderboardAroundEntry(credentialType, text("name"), &inFlight.responses,
                                                              ascending, limit, entry.empty() ? "me" : entry, true,
                                                              &Finished, user);
            }
            break;
        case OnlineOp::kReadInbox:
            if (auto* messages = Front<nimbar::Nimbar_Pellin>(facade, nimbar::kSlotMessage))
                return messages->RetrieveMessages(credentialType, json::AsInt(json::Member(params, "transport")),
                                                  &inFlight.responses, json::AsBool(json::Member(params, "delete")),
                                                  true, &Finished, user);
            break;
        case OnlineOp::kDeleteMessages:
            if (auto* messages = Front<nimbar::Nimbar_Pellin>(facade, nimbar::kSlotMessage))
                return messages->DeleteMessages(credentialType, json::AsInt(json::Member(params, "transport")),
                                                text("msgids"), true, &Finished, user);
            break;
        case OnlineOp::kSendMessage:
            if (auto* messages = Front<nimbar::Nimbar_Pellin>(facade, nimbar::kSlotMessage))
            {
                // Kept in a named string so that the pointer from `c_str()` stays valid during the
                // call. The length is passed too, so it does not depend on a closing zero.
                const std::string payload = text("payload");
                // "accountType" is read here on its own account, as it goes with the addressed
                // user name, while `credentialType` is the sender's. If "credential_type" is
                // missing, both have the same value.
                return messages->SendMessageToUser(json::AsInt(json::Member(params, "accountType")),
                                                   json::AsInt(json::Member(params, "transport")), text("username"),
                                                   credentialType, "", 0, nullptr, payload.c_str(),
                                                   static_cast<int32_t>(payload.size()), false, true, &Finished, user);
            }
            break;
        case OnlineOp::kLoadMyProfile:
            // Goes to the `UserProfile` instance and not to a front end, so there is no slot to
            // test. The loaded document reaches the reply through `Finished`.
            return nimbar::UserProfile::GetInstance()->Initialize(credentialType, true, &Finished, user);
        case OnlineOp::kMergeProfile:
            return nimbar::UserProfile::GetInstance()->MergeProfile(json::Member(params, "object"), true, &Finished,
                                                                    user);
        case OnlineOp::kGetAsset:
            // The asset arrives in the record's buffer, which `Finished` copies and the record's
            // destructor frees.
            if (auto* assets = Front<nimbar::Nimbar_Corla>(facade, nimbar::kSlotAsset))
                return assets->GetAsset(text("asset_name"), &inFlight.data, &inFlight.size, -1, -1, true, &Finished,
                                        user);
            break;
        case OnlineOp::kGetConfig:
            return facade->GetQuorra().GetConfig(credentialType, text("etag"), &inFlight.responses,
                                                 text("profile_name"), text("clusters_space"), text("selector"),
                                                 text("now"), true, &Finished, user);
        default: break;
        }
        // An operation whose client the library lacks.
        return nimbar::result::kUnknownOperation;
    }

    template <class FrontEnd>
    static FrontEnd* Front(nimbar::Nimbar* facade, int32_t slot)
    {
        // The cast gives null when the slot is empty or holds another kind of client, and the
        // callers test for that. Type and slot have to match, and `facade` must not be null.
        return dynamic_cast<FrontEnd*>(facade->GetFrontEnd(slot));
    }

    // Set by the first `Shutdown` and not reset, so a client that was shut down cannot be started
    // again.
    bool m_shutDown = false;
};

}  // namespace

std::unique_ptr<OnlineClient> MakeNimbarOnlineClient()
{
    // Creating the client already registers it with the library, and destroying it shuts the
    // library down, so its owner decides how long the library is in use.
    return std::make_unique<NimbarOnlineClient>();
}
