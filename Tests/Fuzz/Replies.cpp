// The JSON replies of the online services, handed to the code that reads each: the game's requests waiting in the
// scripted client, answered as they were sent; each reply handler of the online manager, the leaderboards, the
// challenges, the inbox, the teams and the social manager, with an operation and a request of the input's choosing;
// the services library's own readers of replies, and the social network's readers of its answers.
//
// Input: the replies, each after the file separator. A reply's first byte chooses its receiver (`Receiver`), the
// second its operation, the third its result; then its body, and after a zero byte the request's parameters as JSON.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/OnlineGame.h"
#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/locator/Lumeth.h"
#include "nimbar/storage/UserProfile.h"
#include "sociallib/FacebookiOSCVSocialLib.h"
#include "sociallib/SNSRequestState.h"
#include "sociallib/SNSWrapperBase.h"

namespace
{

enum Receiver : uint8_t
{
    kOldestRequest,  ///< the oldest request that waits in the client, through the game's router
    kMain,
    kSocial,
    kLogin,
    kSnsLogin,
    kLinkCredential,
    kServiceUrlLocated,
    kLeaderboards,
    kChallenges,
    kRevengeData,
    kInbox,
    kClans,
    kOpponentProfiles,
    kServiceReplyLists,  ///< the services library: a body as a reply list, as one object, and as responses
    kServerDate,         ///< the locator's "Date" header
    kStoredProfile,      ///< the services' stored profile document
    kFacebook,           ///< the social network's answer to a request of the operation's type
    kReceiverCount,
};

constexpr int32_t kOperations[] = {
    OnlineOp::kInitialize,        OnlineOp::kStoreItem,
    OnlineOp::kReadItem,          OnlineOp::kDeleteItem,
    OnlineOp::kWriteProfile,      OnlineOp::kReadProfile,
    OnlineOp::kMatchProfiles,     OnlineOp::kSetVisibility,
    OnlineOp::kReadVisibility,    OnlineOp::kReadProfiles,
    OnlineOp::kLoadMyProfile,     OnlineOp::kUpdateProfile,
    OnlineOp::kMergeProfile,      OnlineOp::kAddProfileField,
    OnlineOp::kDeleteProfile,     OnlineOp::kLeaderboardTop,
    OnlineOp::kLeaderboardAround, OnlineOp::kPostArbitraryEntry,
    OnlineOp::kLeaderboardPost,   OnlineOp::kLogin,
    OnlineOp::kAuthorize,         OnlineOp::kUserInfo,
    OnlineOp::kRegisterDevice,    OnlineOp::kAddCredential,
    OnlineOp::kServerTime,        OnlineOp::kLocateService,
    OnlineOp::kRegisterEndpoint,  OnlineOp::kUnregisterEndpoints,
    OnlineOp::kSendMessage,       OnlineOp::kReadInbox,
    OnlineOp::kDeleteMessages,    OnlineOp::kListRequests,
    OnlineOp::kAcceptRequest,     OnlineOp::kRejectRequest,
    OnlineOp::kIgnoreRequest,     OnlineOp::kReadAccount,
    OnlineOp::kCreateGroup,       OnlineOp::kUpdateGroup,
    OnlineOp::kDeleteGroup,       OnlineOp::kGetGroup,
    OnlineOp::kAddGroupMember,    OnlineOp::kRemoveGroupMember,
    OnlineOp::kListGroupMembers,  OnlineOp::kPostOnWall,
    OnlineOp::kGetWall,           OnlineOp::kGetAsset,
    OnlineOp::kAssetUrl,          OnlineOp::kGetConfig,
};
constexpr int32_t kResults[] = {OnlineResult::kSuccess,
                                OnlineResult::kNotModified,
                                OnlineResult::kUnauthorized,
                                OnlineResult::kNotFound,
                                OnlineResult::kCancelled,
                                OnlineResult::kNotInitialized,
                                500,
                                -1};
constexpr int32_t kSocialRequestTypes = 61;

fuzz::OnlineGame* g_game = nullptr;

void SetUp()
{
    g_game = new fuzz::OnlineGame;
}

void ReadServiceReplyLists(const std::string& body)
{
    std::vector<nimbar::BaseJSONServiceResponse> list;
    nimbar::ParseReplyList(body, list, 1);
    nimbar::ParseReplyObject(body, list, 2);
    nimbar::BaseServiceManager::ParseJsonResponses(body.data(), body.size(), list, 3);
}

void AnswerFacebook(int32_t requestType, const std::string& body)
{
    sociallib::SNSRequestState state(sociallib::CLIENT_SNS_FACEBOOK, &sociallib::SNSWrapperBase::noOperation,
                                     requestType, sociallib::SNS_RESULT_STRING);
    Json::Value result;
    const bool parsed = cvwebtools::json::Parse(body, result);
    sociallib::FacebookiOSCVSocialLib::facebookiOSCVSocialLib_getResponseWithId(
        state, parsed ? std::optional<Json::Value>(result) : std::nullopt, std::nullopt, {});
}

void Hand(std::string_view record)
{
    if (record.size() < 3)
        return;
    const auto receiver = static_cast<Receiver>(static_cast<uint8_t>(record[0]) % kReceiverCount);
    const int32_t operation = kOperations[static_cast<uint8_t>(record[1]) % std::size(kOperations)];
    const int32_t result = kResults[static_cast<uint8_t>(record[2]) % std::size(kResults)];
    const std::string_view rest = record.substr(3);
    const size_t split = rest.find('\0');
    const std::string body(rest.substr(0, split));

    OnlineReply reply = fuzz::OnlineGame::Reply(result, body);
    reply.opCode = operation;
    if (split != std::string_view::npos)
    {
        Json::Value params;
        if (cvwebtools::json::Parse(rest.substr(split + 1), params) && params.isObject())
            reply.params = params;
    }

    COnlineManager& online = COnlineManager::GetInstance();
    switch (receiver)
    {
    case kOldestRequest: g_game->client->AnswerOldest(std::move(reply)); break;
    case kMain: online.onRequestFinished(reply); break;
    case kSocial: online.onSocialRequestFinished(reply); break;
    case kLogin: online.onLoginCallback(reply); break;
    case kSnsLogin: online.onSnsLoginCallback(reply); break;
    case kLinkCredential: online.onLinkCredentialFinished(reply); break;
    case kServiceUrlLocated: online.onServiceUrlLocated(reply); break;
    case kLeaderboards: g_game->leaderboards.onRequestFinished(reply); break;
    case kChallenges: CChallengeManager::GetInstance().onRequestFinished(reply); break;
    case kRevengeData: CChallengeManager::GetInstance().onRevengeDataReceived(reply); break;
    case kInbox: g_game->messages.onRequestFinished(reply); break;
    case kClans: CClanManager::GetInstance().onRequestFinished(reply); break;
    case kOpponentProfiles: g_game->owners.social.onOpponentProfilesFinished(reply); break;
    case kServiceReplyLists: ReadServiceReplyLists(body); break;
    case kServerDate: nimbar::Lumeth::ParseHttpDate(body); break;
    case kStoredProfile: {
        Json::Value document;
        nimbar::UserProfile::DecodeDocument(body, document);
        break;
    }
    case kFacebook: AnswerFacebook(static_cast<uint8_t>(record[1]) % kSocialRequestTypes, body); break;
    case kReceiverCount: break;
    }
    g_game->Frame();
}

void Read(std::string_view input)
{
    for (const std::string_view record : fuzz::SplitFiles(input))
        Hand(record);
    g_game->client->Drop();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
