// The router of finished requests: which handler gets which reply. Every function here runs on the game thread,
// from the update's hand-over of the replies that the client's threads queued.

#include "Online/COnlineManager.h"

#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/CMessageManager.h"
#include "Online/CSocialManager.h"
#include "cvwebtools/Json.h"

namespace
{

// Reads back a parameter that the request was sent with: the reply carries the request's own
// params, so a handler can tell which account or download it answers.
std::string ParamText(const OnlineReply& reply, const char* key)
{
    return cvwebtools::json::AsString(cvwebtools::json::Member(reply.params, key));
}

/// The reply's first document, or its text parsed; null when it has neither.
Json::Value FirstDocument(const OnlineReply& reply)
{
    // Documents that arrive already parsed win; the reply's text is parsed only when there are
    // none.
    if (!reply.responses.empty())
        return reply.responses.front();
    Json::Value document;
    cvwebtools::json::Parse(reply.text, document);
    return document;
}

}  // namespace

// Sorts in two steps. The owner comes first: a reply whose userData is the clan manager or the
// leaderboards goes there, whatever callback it names. The rest go by the callback chosen when the
// request was sent. Owners are compared by address with the instance that exists now, and the
// pointer in the reply is not followed.
void COnlineManager::route(const OnlineRequestRouter::Finished& finished)
{
    const OnlineReply& reply = finished.reply;
    // HasInstance is asked before GetInstance, so the comparison is made only when there is a
    // manager to compare with. This branch stands ahead of the readiness test, so clan replies are
    // passed on even before the services are ready.
    if (CClanManager::HasInstance() && reply.userData == &CClanManager::GetInstance())
    {
        CClanManager::GetInstance().onRequestFinished(reply);
        return;
    }
    if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance();
        leaderboards && reply.userData == leaderboards)
    {
        // The reply belongs to the leaderboards either way: before the services are ready it is
        // dropped here and does not fall through to the callback switch.
        if (m_initialized)
            leaderboards->onRequestFinished(reply);
        return;
    }
    // Beside the two main callbacks, which see to it themselves, and the challenges' (a refusal before the start
    // counts there as a failed pass), a reply is handled only once the services are ready.
    const bool guardedHere = finished.callback != RouterCallback::Main && finished.callback != RouterCallback::Social &&
                             finished.callback != RouterCallback::Challenge;
    if (guardedHere && !m_initialized)
        return;
    // There is no default case, so a callback added to RouterCallback needs its own case here or
    // its replies vanish without a trace.
    switch (finished.callback)
    {
    case RouterCallback::Main: onRequestFinished(reply); break;
    case RouterCallback::Social: onSocialRequestFinished(reply); break;
    case RouterCallback::Login: onLoginCallback(reply); break;
    case RouterCallback::SnsLogin: onSnsLoginCallback(reply); break;
    case RouterCallback::LinkCredential: onLinkCredentialFinished(reply); break;
    case RouterCallback::ServiceUrlLocated: onServiceUrlLocated(reply); break;
    case RouterCallback::Challenge:
        // Also a refusal before the start: the search counts it as a failed pass.
        if (CChallengeManager::HasInstance())
            CChallengeManager::GetInstance().onRequestFinished(reply);
        break;
    case RouterCallback::OpponentProfiles:
        // A reply that was meant for no social manager, or for another one than the present,
        // matches nothing and is dropped.
        if (CSocialManager* social = CSocialManager::FindInstance(); social && reply.userData == social)
            social->onOpponentProfilesFinished(reply);
        break;
    case RouterCallback::GameCenterLogin:
        if (CSocialManager* social = CSocialManager::FindInstance(); social && reply.userData == social)
            social->onGameCenterLoginFinished(reply);
        break;
    }
}

// Handles the replies of the Main callback, and those that onSocialRequestFinished does not know.
// It uses two switches with the readiness test between them, so an operation that must work before
// the services are ready belongs in the first.
void COnlineManager::onRequestFinished(const OnlineReply& reply)
{
    // A cancelled request is neither a success nor a failure: it counts towards no retry and
    // raises no error.
    if (reply.result == OnlineResult::kCancelled)
        return;
    const bool success = reply.result == OnlineResult::kSuccess;
    // The start and the clock are handled at any time; everything else only once the services are ready.
    switch (reply.opCode)
    {
    case OnlineOp::kInitialize:
        if (success)
            onServicesReady();
        else
            onInitFailed(reply.result);
        return;
    case OnlineOp::kServerTime:
        if (success)
            onServerTimeReceived(reply.serverTime);
        else
            onServerTimeFailed(reply.result);
        return;
    default: break;
    }
    if (!m_initialized)
        return;
    switch (reply.opCode)
    {
    case OnlineOp::kLogin:
    case OnlineOp::kAuthorize:
        if (success)
            onLoginSucceeded();
        else
            onLoginFailed(reply.result);
        break;
    case OnlineOp::kUserInfo:
        if (success)
        {
            // onUserInfoReceived takes no arguments, so the replies are put in the member before
            // it is called.
            m_userInfoReplies = reply.responses;
            onUserInfoReceived();
        }
        else
            onUserInfoFailed();
        break;
    case OnlineOp::kRegisterDevice:
        if (success)
            onDeviceRegistered();
        else
            onDeviceRegistrationFailed();
        break;
    case OnlineOp::kLocateService: onServiceLocated(reply); break;
    // The answer to mergeStoredProfileDocument, which sends with no userData, so there is no owner
    // to check. A failure leads to onMyProfileFailed, which may send the merge again.
    case OnlineOp::kMergeProfile:
        if (success)
            onMyProfileReceived(FirstDocument(reply));
        else
            onMyProfileFailed();
        break;
    case OnlineOp::kLoadMyProfile:
        // The profile is taken only by the social manager that asked for it, but the leaderboard
        // check further down runs for any reply to this operation.
        if (CSocialManager* social = CSocialManager::FindInstance(); social && reply.userData == social)
        {
            // A player with nothing stored yet is ready too, since a first profile has to be
            // written from somewhere. Any other failure leaves the flag as it was.
            if (success || reply.result == OnlineResult::kNotFound)
                setStoredProfileReady(true);
            // The loaded document is handed over before the clan is asked for, because the clan's
            // id is then read from that same profile.
            if (success)
                social->onMyProfileLoaded(FirstDocument(reply));
            else
                social->onMyProfileLoadFailed(reply.result);
            // A stored profile, or none yet: either names the player's clan.
            if (success || reply.result == OnlineResult::kNotFound)
                CClanManager::GetInstance().requestMyClan(social->getMyProfile().getClanId());
        }
        // Whatever the load gave, the player's entry on the boards is checked.
        if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance())
            leaderboards->refreshGlobalDominators(-1);
        break;
    // Three outcomes reach a handler: a new configuration (true), an unchanged one (false), and a
    // real failure. A configuration that is not found ends here with no call at all.
    case OnlineOp::kGetConfig:
        if (success)
            onConfigReceived(reply, true);
        else if (reply.result == OnlineResult::kNotModified)
            onConfigReceived(reply, false);
        else if (reply.result != OnlineResult::kNotFound)
            onConfigRequestFailed(reply);
        break;
    default: break;
    }
}

// Picks the handler by operation, then checks the owner where several senders use the same one.
// Operations not listed go on to onRequestFinished, which makes its own tests again.
void COnlineManager::onSocialRequestFinished(const OnlineReply& reply)
{
    if (!m_initialized || reply.result == OnlineResult::kCancelled)
        return;
    const bool success = reply.result == OnlineResult::kSuccess;
    // The save, the account link and the online configuration are requested with this manager as
    // userData. Others may send the same operations, and their replies must not touch its state.
    const bool mine = reply.userData == this;
    switch (reply.opCode)
    {
    // A failed upload does nothing at this point: m_saveDirty stays as it is, because
    // onSaveUploaded is what clears it.
    case OnlineOp::kStoreItem:
        if (mine && success)
            onSaveUploaded();
        break;
    case OnlineOp::kReadItem:
        if (!mine)
            break;
        // The credential sent with the read comes along in each case, since the save handlers
        // treat the player's own account and one about to be linked differently. Not found is an
        // answer and not a failure, so it starts no retry.
        if (success)
            onOnlineSaveReceived(reply.text, ParamText(reply, "credential"));
        else if (reply.result == OnlineResult::kNotFound)
            onOnlineSaveMissing(ParamText(reply, "credential"));
        else
            onOnlineSaveFailed(reply.result, ParamText(reply, "credential"));
        break;
    case OnlineOp::kGetAsset: onAssetFinished(reply); break;
    case OnlineOp::kReadInbox:
    case OnlineOp::kDeleteMessages:
        if (CMessageManager* messages = CMessageManager::FindInstance(); messages && reply.userData == messages)
            messages->onRequestFinished(reply);
        break;
    case OnlineOp::kReadProfiles:
        if (CSocialManager* social = CSocialManager::FindInstance(); social && reply.userData == social)
        {
            // The trackingInfo parameter of the request is given back to the social manager
            // untouched.
            if (success)
                social->onFriendProfilesReceived(reply.responses,
                                                 cvwebtools::json::Member(reply.params, "trackingInfo"));
            else
                social->onFriendProfilesFailed();
        }
        break;
    case OnlineOp::kReadProfile:
        // On success the owner is checked inside forwardSocialUserData; on failure it is checked
        // here.
        if (success)
            forwardSocialUserData(reply, reply.userData);
        else if (CSocialManager* social = CSocialManager::FindInstance(); social && reply.userData == social)
            social->onRequestedProfileFailed();
        break;
    case OnlineOp::kAddCredential:
        if (!mine)
            break;
        // A failure is not reported from here but passed to retryLinkAccounts.
        if (success)
            onAccountLinked();
        else
            retryLinkAccounts();
        break;
    // These replies need no follow-up here, whether they succeeded or not. Among them are the
    // inventory write of syncProfile and the delete of deleteOnlineSave.
    case OnlineOp::kRegisterEndpoint:
    case OnlineOp::kDeleteItem:
    case OnlineOp::kWriteProfile:
    case OnlineOp::kSetVisibility:
    case OnlineOp::kReadVisibility:
    case OnlineOp::kLeaderboardTop:
    case OnlineOp::kLeaderboardPost:
    case OnlineOp::kSendMessage:
    case OnlineOp::kAssetUrl: break;
    case OnlineOp::kUnregisterEndpoints:
        // Either way the device's token, when it has one, is registered again.
        registerPushToken();
        break;
    default: onRequestFinished(reply); break;
    }
}

void COnlineManager::forwardSocialUserData(const OnlineReply& reply, const void* user)
{
    if (CSocialManager* social = CSocialManager::FindInstance(); social && user == social)
        social->onRequestedProfileReceived(reply.responses);
}

// Two kinds of download share this operation. The online configuration has this manager as
// userData; those of requestAsset have the address of m_assetRequests.
void COnlineManager::onAssetFinished(const OnlineReply& reply)
{
    if (reply.userData == this)
    {
        // Built from the two ends of the data, so the length is exact even if the bytes hold a
        // zero.
        if (reply.result == OnlineResult::kSuccess)
            onOnlineConfigReceived(std::string(reply.data.begin(), reply.data.end()));
        else
            onOnlineConfigFailed(reply.result);
        return;
    }
    // The game's own downloads carry their request number; their callbacks run here, on the game thread.
    const int32_t number = cvwebtools::json::AsInt(cvwebtools::json::Member(reply.params, "request_number"));
    for (auto it = m_assetRequests.begin(); it != m_assetRequests.end(); ++it)
    {
        // Both the number and the owner must fit. A reply that fits no entry runs no callback.
        if (it->first != number || reply.userData != &m_assetRequests)
            continue;
        // The callback is moved out and its entry erased before the call, because it may itself
        // call requestAsset and so change the list being walked. The iterator is dead after the
        // erase, hence the return straight after the call.
        AssetCallback callback = std::move(it->second);
        m_assetRequests.erase(it);
        if (callback)
            callback(reply.result, reply.data);
        return;
    }
}

void COnlineManager::onSnsLoginCallback(const OnlineReply& reply)
{
    // A successful log-in is the one outcome acted on; every other reply is let go.
    if (reply.opCode == OnlineOp::kLogin && reply.result == OnlineResult::kSuccess)
        registerPushToken();
}

void COnlineManager::onServiceUrlLocated(const OnlineReply& reply)
{
    onServiceLocated(reply);
    // Set whatever the result was, so the flag says that the search has ended and not that an
    // address was found.
    setOfferServiceLocated(true);
}

// Starts a download whose callback runs later from onAssetFinished. Before the services are ready
// nothing is sent or stored, and the callback is not run.
void COnlineManager::requestAsset(const std::string& assetName, AssetCallback callback)
{
    if (!m_initialized)
        return;
    // Ties the reply to its callback, so one asset may be asked for twice at once. With the
    // counter at 7, this request gets 7 and the next 8, and the reply that brings back 7 runs this
    // callback. The entry is stored before the request is sent, so it is there for any reply.
    const int32_t number = m_nextAssetRequest++;
    m_assetRequests.emplace_back(number, std::move(callback));
    Json::Value params(Json::objectValue);
    params["asset_name"] = assetName;
    params["request_number"] = number;
    // The list's address serves purely as a mark: with this as userData, onAssetFinished would
    // take the download for the online configuration.
    sendRequest(OnlineOp::kGetAsset, std::move(params), RouterCallback::Social, &m_assetRequests);
}
