/*
 * Queues requests to the social networks and works on them one at a time. A public call checks
 * admission, packs its arguments and a wrapper member function into a request state and queues it;
 * update() hands the first request that is not cancelled to its network's wrapper. Once update()
 * returns 1, the caller reads the result with a retrieve function and must call
 * removeCurrentRequest, or the queue stands still. Refused calls are queued too, already failed,
 * so their errors arrive the same way. Only posted work is guarded by a mutex, so other threads
 * hand in results through postCompletion or postToUpdateThread.
 */
#include "sociallib/ClientSNSInterface.h"

#include "sociallib/CSingleton.h"
#include "sociallib/CVWTManager.h"
#include "sociallib/GameCenterSNSWrapper.h"
#include "sociallib/Utils.h"

#include "host/Clock.h"
#include "host/Log.h"

#include <algorithm>

namespace sociallib
{

namespace
{

constexpr const char* kLogSource = "sociallib";

/// Request types of which several may wait in the queue for one network.
constexpr int32_t kDuplicableTypes[] = {
    SNS_REQUEST_TYPE_FRIENDS,
    SNS_REQUEST_TYPE_FRIENDS_DATA,
    SNS_REQUEST_TYPE_USER_DATA,
    SNS_REQUEST_TYPE_USER_AVATAR,
    SNS_REQUEST_TYPE_POST_TO_WALL,
    SNS_REQUEST_TYPE_HAS_PERMISSION,
    SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL,
    SNS_REQUEST_TYPE_SEND_MESSAGE_TO,
    SNS_REQUEST_TYPE_ISSUE_ACHIEVEMENT_CHALLENGE,
    SNS_REQUEST_TYPE_GOT_ACHIEVEMENT,
    SNS_REQUEST_TYPE_ISSUE_LEADERBOARD_CHALLENGE,
    SNS_REQUEST_TYPE_GAME_REQUEST,
    SNS_REQUEST_TYPE_GET_COUNTRY,
    SNS_REQUEST_TYPE_INCREMENT_ACHIEVEMENT,
};

// A higher number goes further forward: a log-in or log-out (2) overtakes a waiting game request
// (1), and both overtake waiting requests of priority 0.
constexpr int32_t kLoginPriority = 2;
constexpr int32_t kGameRequestPriority = 1;

std::string NotMarkedText(int32_t network)
{
    return "ERROR: You didn't mark SNS " + getNetworkName(network) + " in snsconfig.json as being supported!\n";
}

std::string DuplicateText(int32_t network, int32_t requestType)
{
    return "ERROR: Duplicate request " + getRequestTypeName(requestType) + " for SNS " + getNetworkName(network);
}

}  // namespace

ClientSNSInterface::ClientSNSInterface()
{
    loadConfig();
    deviceKind = SNS_DEVICE_IPHONE;
    supportedNetworks = deviceNetworks[deviceKind];
    initializedNetworks.clear();
    for (const int32_t network : supportedNetworks)
    {
        // Until setInitialized is called for a network, checkRequestAdmission refuses its
        // requests; only initNetwork gets through.
        initializedNetworks[network] = false;
        // A network without a wrapper stays supported; its requests are admitted and then ended by
        // m_noWrapper in handOver.
        if (std::unique_ptr<SNSWrapperBase> wrapper = makeNetworkWrapper(network))
            wrappers[network] = std::move(wrapper);
    }
}

ClientSNSInterface::~ClientSNSInterface()
{
    wrappers.clear();
    requests.clear();
    CSingleton<CVWTManager>::DestroyInstance();
}

ClientSNSInterface* ClientSNSInterface::getInstance()
{
    return CSingleton<ClientSNSInterface>::GetInstance();
}

std::unique_ptr<SNSRequestState> ClientSNSInterface::makeRequest(int32_t network, SNSOperation operation,
                                                                 int32_t requestType, int32_t resultKind)
{
    return std::make_unique<SNSRequestState>(network, operation, requestType, resultKind);
}

// The error travels as a request that has failed before it is queued. It is therefore not handed
// over, and noOperation only fills the place of the member pointer. It waits its turn at the back,
// behind the requests made earlier.
void ClientSNSInterface::queueFailedRequest(int32_t network, int32_t requestType, const std::string& text)
{
    auto state = makeRequest(network, &SNSWrapperBase::noOperation, requestType, SNS_RESULT_STRING);
    state->fail(text);
    requests.push_back(std::move(state));
}

void ClientSNSInterface::placeRequest(std::unique_ptr<SNSRequestState> state)
{
    if (state->priority > 0)
    {
        // Looks for the first request that still waits and has a lower priority; started and
        // finished ones are passed over, and equal priorities keep their order of arrival. With a
        // running request, then waiting ones of priority 1 and 0, a new log-in (2) goes to index 1
        // and a new game request (1) to index 2. When nothing matches, the search ends at end()
        // and the insert appends.
        const auto before = std::find_if(requests.begin(), requests.end(), [&](const auto& queued) {
            return queued->status == SNS_REQUEST_STATUS_QUEUED && queued->priority < state->priority;
        });
        requests.insert(before, std::move(state));
        return;
    }
    requests.push_back(std::move(state));
}

bool ClientSNSInterface::isDuplicateAllowed(int32_t requestType) const
{
    return std::find(std::begin(kDuplicableTypes), std::end(kDuplicableTypes), requestType) !=
           std::end(kDuplicableTypes);
}

// On false the failed request that reports the reason is already queued, so the caller just
// returns. The order matters: support is tested first, because isInitialized would add an entry
// for an unknown network.
bool ClientSNSInterface::checkRequestAdmission(int32_t network, int32_t requestType)
{
    if (!supportedNetworks.contains(network))
    {
        queueFailedRequest(network, requestType, NotMarkedText(network));
        return false;
    }
    if (!isInitialized(network))
    {
        queueFailedRequest(network, requestType,
                           "ERROR: SNS " + getNetworkName(network) +
                               " was never initialized using initSNS() or initialization failed function!\n");
        return false;
    }
    if (!isRequestPending(network, requestType) || isDuplicateAllowed(requestType))
        return true;
    queueFailedRequest(network, requestType, DuplicateText(network, requestType));
    return false;
}

// Does its own checks instead of using checkRequestAdmission, which would refuse a network that is
// not initialized yet.
void ClientSNSInterface::initNetwork(int32_t network)
{
    if (isRequestPending(network, SNS_REQUEST_TYPE_INIT))
        queueFailedRequest(network, SNS_REQUEST_TYPE_INIT, DuplicateText(network, SNS_REQUEST_TYPE_INIT));
    else if (!supportedNetworks.contains(network))
        queueFailedRequest(network, SNS_REQUEST_TYPE_INIT, NotMarkedText(network));
    else
        placeRequest(makeRequest(network, &SNSWrapperBase::init, SNS_REQUEST_TYPE_INIT, SNS_RESULT_NONE));
}

void ClientSNSInterface::getUid(int32_t network)
{
    if (checkRequestAdmission(network, SNS_REQUEST_TYPE_UID))
        placeRequest(makeRequest(network, &SNSWrapperBase::getUid, SNS_REQUEST_TYPE_UID, SNS_RESULT_STRING));
}

void ClientSNSInterface::getFriends(int32_t network, int32_t filter, const std::vector<std::string>& ids)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_FRIENDS))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::getFriends, SNS_REQUEST_TYPE_FRIENDS, SNS_RESULT_LIST);
    // The count matches the parameters added below it, and they are stored by position, so a
    // change in their number or order must be made in the wrappers that read them too.
    state->setParamCount(2);
    state->addParamInt(filter);
    state->addParamStringList(ids);
    state->m_intData = filter;
    state->withImages = false;
    placeRequest(std::move(state));
}

void ClientSNSInterface::requestPermissions(int32_t network, const std::string& permissions, int32_t readFlag)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_REQUEST_PERMISSIONS))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::requestPermissions, SNS_REQUEST_TYPE_REQUEST_PERMISSIONS,
                             SNS_RESULT_NONE);
    state->setParamCount(2);
    state->addParamString(permissions);
    state->addParamInt(readFlag);
    placeRequest(std::move(state));
}

void ClientSNSInterface::getUserData(int32_t network, const std::vector<std::string>& ids, bool withImages)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_USER_DATA))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::getUserData, SNS_REQUEST_TYPE_USER_DATA, SNS_RESULT_USER_DATA);
    state->setParamCount(1);
    state->addParamStringList(ids);
    state->withImages = withImages;
    // Exactly kMaxUserDataIds ids still pass. A longer list is failed before it is placed, so the
    // wrapper does not see it, yet the caller gets the error through the queue.
    if (ids.size() > kMaxUserDataIds)
        state->fail("ClientSNSInterface ERROR: Because getUserData returns raw image data it is currently capped to "
                    "100 requests at a time, consider splitting the number of friends data you load at a time into "
                    "smaller sizes! If you only want Usernames then use getUserNames instead which isn't capped.");
    placeRequest(std::move(state));
}

void ClientSNSInterface::getName(int32_t network)
{
    if (checkRequestAdmission(network, SNS_REQUEST_TYPE_NAME))
        placeRequest(makeRequest(network, &SNSWrapperBase::getName, SNS_REQUEST_TYPE_NAME, SNS_RESULT_STRING));
}

void ClientSNSInterface::getAvatar(int32_t network, int32_t size)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_AVATAR))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::getAvatar, SNS_REQUEST_TYPE_AVATAR, SNS_RESULT_DATA);
    // The size travels in m_intData, not in the parameter list, which stays unused here.
    state->m_intData = size;
    placeRequest(std::move(state));
}

void ClientSNSInterface::getUserAvatar(int32_t network, const std::string& userId)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_USER_AVATAR))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::getUserAvatar, SNS_REQUEST_TYPE_USER_AVATAR, SNS_RESULT_DATA);
    state->setParamCount(1);
    state->addParamString(userId);
    placeRequest(std::move(state));
}

void ClientSNSInterface::postMessageToWallWithoutDialog(int32_t network, const std::string& message,
                                                        const std::string& link, const std::string& name,
                                                        const std::string& pictureUrl, const std::string& description,
                                                        const std::string& actionName, const std::string& caption)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::postMessageToWallWithoutDialog,
                             SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG, SNS_RESULT_NONE);
    state->setParamCount(7);
    // The list holds pointers so that the seven strings are not copied once more on the way; their
    // order fixes the parameter positions.
    for (const std::string* text : {&message, &link, &name, &pictureUrl, &description, &actionName, &caption})
        state->addParamString(*text);
    placeRequest(std::move(state));
}

void ClientSNSInterface::postPhotoToWall(int32_t network, const std::string& photo, const std::string& message)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::postPhotoToWall,
                             SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG, SNS_RESULT_NONE);
    state->setParamCount(1);
    state->addParamString(message);
    // The photo goes in through resultString, the field that otherwise carries the result; the
    // parameter list holds only the message. Until the wrapper writes a result or an error,
    // retrieveErrorMessage returns the photo text for this request.
    state->resultString = photo;
    placeRequest(std::move(state));
}

void ClientSNSInterface::postOpenGraphAction(int32_t network, const std::string& nameSpace, const std::string& action,
                                             const std::string& objectValue, const std::string& objectKey)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::postOpenGraphAction, SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION,
                             SNS_RESULT_NONE);
    state->setParamCount(4);
    for (const std::string* text : {&nameSpace, &action, &objectValue, &objectKey})
        state->addParamString(*text);
    placeRequest(std::move(state));
}

void ClientSNSInterface::sendGameRequestToFriends(int32_t network, const std::vector<std::string>& friendIds,
                                                  const std::string& message, const std::string& title)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_GAME_REQUEST))
        return;
    auto state =
        makeRequest(network, &SNSWrapperBase::sendGameRequestToFriends, SNS_REQUEST_TYPE_GAME_REQUEST, SNS_RESULT_NONE);
    state->setParamCount(3);
    state->addParamStringList(friendIds);
    state->addParamString(message);
    state->addParamString(title);
    state->priority = kGameRequestPriority;
    placeRequest(std::move(state));
}

void ClientSNSInterface::login(int32_t network)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_LOGIN))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::login, SNS_REQUEST_TYPE_LOGIN, SNS_RESULT_NONE);
    state->priority = kLoginPriority;
    placeRequest(std::move(state));
}

void ClientSNSInterface::logout(int32_t network)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_LOGOUT))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::logout, SNS_REQUEST_TYPE_LOGOUT, SNS_RESULT_NONE);
    // The same priority as a log-in, so a waiting log-in and log-out run in the order in which
    // they were called.
    state->priority = kLoginPriority;
    placeRequest(std::move(state));
}

void ClientSNSInterface::unlockAchievement(int32_t network, const std::string& achievementId)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_GOT_ACHIEVEMENT))
        return;
    auto state =
        makeRequest(network, &SNSWrapperBase::unlockAchievement, SNS_REQUEST_TYPE_GOT_ACHIEVEMENT, SNS_RESULT_NONE);
    state->setParamCount(1);
    state->addParamString(achievementId);
    placeRequest(std::move(state));
}

void ClientSNSInterface::postLeaderboardScore(int32_t network, const std::string& category, int32_t score,
                                              bool isDefaultLeaderboard, int32_t context)
{
    // This type may not wait twice: while one score is queued for a network, a second one is
    // refused, even for another category.
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_POST_LEADERBOARD_SCORE))
        return;
    auto state = makeRequest(network, &SNSWrapperBase::postLeaderboardScore, SNS_REQUEST_TYPE_POST_LEADERBOARD_SCORE,
                             SNS_RESULT_NONE);
    state->setParamCount(4);
    state->addParamString(category);
    state->addParamInt(score);
    state->addParamBool(isDefaultLeaderboard);
    state->addParamInt(context);
    placeRequest(std::move(state));
}

void ClientSNSInterface::updateScore(int32_t network, int32_t score)
{
    if (!checkRequestAdmission(network, SNS_REQUEST_TYPE_UPDATE_USER_SCORE))
        return;
    auto state =
        makeRequest(network, &SNSWrapperBase::updateScore, SNS_REQUEST_TYPE_UPDATE_USER_SCORE, SNS_RESULT_NONE);
    state->setParamCount(1);
    state->addParamInt(score);
    placeRequest(std::move(state));
}

void ClientSNSInterface::showAchievements(int32_t network)
{
    if (checkRequestAdmission(network, SNS_REQUEST_TYPE_SHOW_ACHIVEMENTS))
        placeRequest(makeRequest(network, &SNSWrapperBase::showAchievements, SNS_REQUEST_TYPE_SHOW_ACHIVEMENTS,
                                 SNS_RESULT_NONE));
}

void ClientSNSInterface::resetAchievements(int32_t network)
{
    if (checkRequestAdmission(network, SNS_REQUEST_TYPE_RESET_ACHIEVEMENTS))
        placeRequest(makeRequest(network, &SNSWrapperBase::resetAchievements, SNS_REQUEST_TYPE_RESET_ACHIEVEMENTS,
                                 SNS_RESULT_NONE));
}

// Runs one step of the queue and returns 1 while the current request is finished, otherwise 0. Web
// answers and posted work come first, so a request they finish is reported in the same update.
// Afterwards the current request is handed over, reported or checked against the time limit.
int32_t ClientSNSInterface::update()
{
    CSingleton<CVWTManager>::GetInstance()->Update();
    runPostedWork();
    for (int32_t network = 0; network < kNetworkCount; ++network)
        if (supportedNetworks.contains(network))
            if (SNSWrapperBase* wrapper = getWrapper(network))
                wrapper->prepare();

    dropCancelledRequests();
    SNSRequestState* current = getCurrentActiveRequestState();
    if (!current)
        return 0;
    if (current->status == SNS_REQUEST_STATUS_QUEUED)
    {
        // A web request in flight holds back the next hand-over, whichever network that one is
        // for.
        if (CSingleton<CVWTManager>::GetInstance()->m_busy)
            return 0;
        handOver(*current);
        return 0;
    }
    // The request stays where it is, so each further update returns 1 again until
    // removeCurrentRequest is called.
    if (isFinishedStatus(current->status))
        return 1;
    endOverdueRequest(*current);
    return 0;
}

void ClientSNSInterface::runPostedWork()
{
    std::vector<PostedCompletion> posted;
    {
        // The list is swapped out under the lock and run without it, because the work may post
        // again and needs the same mutex. What it posts runs at the next update.
        std::lock_guard lock(m_postedMutex);
        posted.swap(m_posted);
    }
    for (PostedCompletion& item : posted)
    {
        if (item.work)
        {
            item.work();
            continue;
        }
        SNSRequestState* state = findRequest(item.requestId);
        // An answer counts only while its request is in progress. If request 7 ran out of time and
        // was removed, its late answer finds no state; if it is still queued as failed, its status
        // stops the answer from overwriting the error.
        if (!state || state->status != SNS_REQUEST_STATUS_IN_PROGRESS)
        {
            host::LogFormat(host::LogLevel::Debug, kLogSource, "a late answer for request %d was dropped",
                            item.requestId);
            continue;
        }
        item.completion(*state);
    }
}

// Clears only the run of cancelled requests at the front and stops at the first live one; those
// behind it stay until it is gone. A cancelled request whose status is not settled is kept, and
// the search for the current request passes over it.
void ClientSNSInterface::dropCancelledRequests()
{
    for (auto it = requests.begin(); it != requests.end();)
    {
        if (!(*it)->cancelled)
            return;
        if (isSettledStatus((*it)->status))
            it = requests.erase(it);
        else
            ++it;
    }
}

void ClientSNSInterface::handOver(SNSRequestState& state)
{
    // Set before the operation is called, since the wrapper may finish the request inside that
    // call and its status would otherwise be overwritten.
    state.status = SNS_REQUEST_STATUS_IN_PROGRESS;
    state.handedOverMs = host::MonotonicMilliseconds();
    SNSWrapperBase* wrapper = getWrapper(state.network);
    if (!wrapper)
    {
        // Reached for a supported network for which makeNetworkWrapper gave nothing.
        m_noWrapper.snsNotSupported(state);
        return;
    }
    (wrapper->*state.operation)(state);
}

void ClientSNSInterface::endOverdueRequest(SNSRequestState& state)
{
    // A network that made a request in progress itself never handed it over: its time starts when first seen.
    if (state.handedOverMs == 0)
        state.handedOverMs = host::MonotonicMilliseconds();
    // A limit of 0 turns the check off, and a request that shows a user interface may wait for the
    // user without end. With a limit of 30000, a request is kept at 29999 ms and failed at 30000;
    // since update() still returns 0 then, the failure is reported one update later.
    if (m_requestTimeLimitMs == 0 || state.showsUserInterface ||
        host::MonotonicMilliseconds() - state.handedOverMs < m_requestTimeLimitMs)
        return;
    host::LogFormat(host::LogLevel::Warning, kLogSource, "request %d (%s) got no answer in time", state.id,
                    getRequestTypeName(state.requestType).c_str());
    state.fail("ERROR: SNS " + getNetworkName(state.network) + " gave no answer to request " +
               getRequestTypeName(state.requestType) + " in time!\n");
}

SNSRequestState* ClientSNSInterface::getCurrentActiveRequestState()
{
    for (const auto& state : requests)
        if (!state->cancelled)
            return state.get();
    return nullptr;
}

bool ClientSNSInterface::isCurrentActiveRequest(int32_t network, int32_t requestType)
{
    const SNSRequestState* current = getCurrentActiveRequestState();
    return current && current->network == network && current->requestType == requestType;
}

// Looks at neither status nor cancellation: finished, failed and cancelled requests count until
// they are erased, so a refused duplicate also blocks its type until it is removed.
bool ClientSNSInterface::isRequestPending(int32_t network, int32_t requestType) const
{
    return std::any_of(requests.begin(), requests.end(), [&](const auto& state) {
        return state->network == network && state->requestType == requestType;
    });
}

// The status is not checked, so a log-in that is already running or finished is returned as well.
SNSRequestState* ClientSNSInterface::findQueuedLoginRequest(int32_t network)
{
    for (const auto& state : requests)
        if (!state->cancelled && state->requestType == SNS_REQUEST_TYPE_LOGIN && state->network == network)
            return state.get();
    return nullptr;
}

// Cancelled requests are found too, so a late answer can still settle one and let
// dropCancelledRequests erase it.
SNSRequestState* ClientSNSInterface::findRequest(int32_t requestId)
{
    for (const auto& state : requests)
        if (state->id == requestId)
            return state.get();
    return nullptr;
}

std::string ClientSNSInterface::retrieveUid()
{
    return retrieveErrorMessage();
}

std::string ClientSNSInterface::retrieveName()
{
    return retrieveErrorMessage();
}

// Text results and error texts share resultString, which is why retrieveUid and retrieveName end
// here. After a failure they return the error text, so the caller has to check the outcome first.
// Without a current request the text is empty.
std::string ClientSNSInterface::retrieveErrorMessage()
{
    const SNSRequestState* current = getCurrentActiveRequestState();
    return current ? current->resultString : std::string();
}

// Returns a copy, which stays valid after removeCurrentRequest.
std::vector<std::string> ClientSNSInterface::retrieveFriends()
{
    const SNSRequestState* current = getCurrentActiveRequestState();
    return current ? current->resultList : std::vector<std::string>();
}

std::map<std::string, SNSUserData> ClientSNSInterface::retrieveUserData()
{
    const SNSRequestState* current = getCurrentActiveRequestState();
    return current ? current->resultUserData : std::map<std::string, SNSUserData>();
}

DynamicDataBuffer ClientSNSInterface::retrieveAvatar()
{
    const SNSRequestState* current = getCurrentActiveRequestState();
    return current ? current->resultData : DynamicDataBuffer();
}

DynamicDataBuffer ClientSNSInterface::retrieveUserAvatar()
{
    return retrieveAvatar();
}

// Returns 1 when the current request was finished and is now erased, which makes pointers to its
// state invalid. Returns 0 when it is still waiting or running, or when there is none.
int32_t ClientSNSInterface::removeCurrentRequest()
{
    for (auto it = requests.begin(); it != requests.end(); ++it)
    {
        if ((*it)->cancelled)
            continue;
        if (!isFinishedStatus((*it)->status))
            return 0;
        requests.erase(it);
        return 1;
    }
    return 0;
}

bool ClientSNSInterface::isInitialized(int32_t network)
{
    // The lookup adds an entry with the value false for a network not seen before.
    return initializedNetworks[network];
}

void ClientSNSInterface::setInitialized(int32_t network)
{
    initializedNetworks[network] = true;
}

// Without a reachable network the answer is false, even if the wrapper still holds a log-in;
// getSessionToken is then empty too.
bool ClientSNSInterface::isLoggedIn(int32_t network)
{
    CSingleton<CVSocialLib_ConnectionChecker>::GetInstance();
    if (!supportedNetworks.contains(network) || !Utils::isNetworkReachable() || !isInitialized(network))
        return false;
    SNSWrapperBase* wrapper = getWrapper(network);
    return wrapper && wrapper->isLoggedIn();
}

std::string ClientSNSInterface::getSessionToken(int32_t network)
{
    if (!isInitialized(network) || !isLoggedIn(network))
        return {};
    SNSWrapperBase* wrapper = getWrapper(network);
    return wrapper ? wrapper->getSessionToken() : std::string();
}

bool ClientSNSInterface::handleOpenUrl(int32_t network, const std::string& url)
{
    SNSWrapperBase* wrapper = getWrapper(network);
    return wrapper && wrapper->handleOpenUrl(url);
}

bool ClientSNSInterface::isLoginModalPresented(int32_t network)
{
    return network == CLIENT_SNS_GAME_CENTER && GameCenterSNSWrapper::isLoginModalPresented();
}

// Skips admission and priority: the new request becomes the current one even if another is in
// progress. That one can still be completed by its id, but is not reported or timed out until it
// is current again.
void ClientSNSInterface::pushRequestFront(std::unique_ptr<SNSRequestState> state)
{
    requests.push_front(std::move(state));
}

// Takes the second place in the queue, ahead of waiting requests of whatever priority.
void ClientSNSInterface::insertRequestAfterCurrent(std::unique_ptr<SNSRequestState> state)
{
    if (requests.empty())
    {
        requests.push_back(std::move(state));
        return;
    }
    requests.insert(std::next(requests.begin()), std::move(state));
}

// Takes the id and not a pointer, because the request may have been erased before the update
// thread runs the completion.
void ClientSNSInterface::postCompletion(int32_t requestId, std::function<void(SNSRequestState&)> completion)
{
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back({requestId, std::move(completion), {}});
}

void ClientSNSInterface::postToUpdateThread(std::function<void()> work)
{
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back({-1, {}, std::move(work)});
}

SNSWrapperBase* ClientSNSInterface::getWrapper(int32_t network)
{
    // Uses find, not the index operator, so that asking for an unknown network does not add an
    // empty entry.
    const auto found = wrappers.find(network);
    return found == wrappers.end() ? nullptr : found->second.get();
}

void ClientSNSInterface::setWrapper(int32_t network, std::unique_ptr<SNSWrapperBase> wrapper)
{
    // A wrapper already registered for the network is destroyed here, so none of its functions may
    // be running.
    wrappers[network] = std::move(wrapper);
}

}  // namespace sociallib
