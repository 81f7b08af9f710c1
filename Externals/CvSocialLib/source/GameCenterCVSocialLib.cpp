/*
 * Runs the Game Center session for the social facade: signing in, the access token that comes with
 * it, and the screens shown over the game. Sign-in answers are posted to the update thread and
 * reach the instance through a weak pointer, so late ones are dropped. They set isLoggedIn,
 * onAuthenticateHandler turns that into queue entries, and updateAccessToken finishes the log-in
 * from the keychain or through GCEncoding. GCEncoding's answers go to the request whose id was
 * last put in m_encodingRequestId, so the id is set before a call that reports back.
 */
#include "sociallib/GameCenterCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/GameCenterSNSWrapper.h"
#include "sociallib/SocialPlatform.h"

#include "host/Log.h"

namespace sociallib
{

namespace
{

constexpr const char* kLogSource = "sociallib";

std::shared_ptr<GameCenterCVSocialLib> s_instance;

/// The screen of the game that Game Center's screens are shown from; set by the game's platform layer.
const void* s_gameViewController = nullptr;
const void* s_gameWindow = nullptr;

GameCenterError EncodingError(const std::string& text)
{
    return {GCEncoding::kErrorDomain, GCEncoding::kErrorCode, std::nullopt, text};
}

}  // namespace

// A null controller is ignored and the last one stays. Until one is set, screens are neither shown
// nor dismissed.
void gameCenterSetGameViewController(const void* controller)
{
    if (controller)
        s_gameViewController = controller;
}

void gameCenterSetGameWindow(const void* window)
{
    s_gameWindow = window;
}

// The handler is set here and not in the constructor, because a weak pointer to the object exists
// only once make_shared has returned. A second call replaces the first instance.
std::shared_ptr<GameCenterCVSocialLib> GameCenterCVSocialLib::init(std::shared_ptr<GameCenterClient> client)
{
    s_instance = std::make_shared<GameCenterCVSocialLib>(std::move(client));
    std::weak_ptr<GameCenterCVSocialLib> weak = s_instance;
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    s_instance->m_client->setScreenFinishedHandler([weak, facade](GameCenterScreen screen) {
        facade->postToUpdateThread([weak, screen] {
            if (const auto self = weak.lock())
                self->gameCenterViewControllerDidFinish(screen);
        });
    });
    return s_instance;
}

std::shared_ptr<GameCenterCVSocialLib> GameCenterCVSocialLib::instance()
{
    return s_instance;
}

void GameCenterCVSocialLib::reset()
{
    s_instance.reset();
}

GameCenterCVSocialLib::GameCenterCVSocialLib(std::shared_ptr<GameCenterClient> client) : m_client(std::move(client))
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    gcEncoding = std::make_unique<GCEncoding>(
        this, m_client, [facade](std::function<void()> work) { facade->postToUpdateThread(std::move(work)); });
}

GameCenterCVSocialLib::~GameCenterCVSocialLib() = default;

// The request is named by id, not by address, since it may be gone when the answer comes. With no
// facade the completion is dropped.
void GameCenterCVSocialLib::complete(int32_t requestId, Completion completion)
{
    // Called from Game Center's threads: the facade is only looked up, never made, here.
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postCompletion(requestId, std::move(completion));
}

// Needs a shared owner, so it cannot be used from the constructor. work may capture a bare this,
// because it runs only while the object exists.
void GameCenterCVSocialLib::later(std::function<void()> work)
{
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    ClientSNSInterface::getInstance()->postToUpdateThread([weak, work] {
        if (weak.lock())
            work();
    });
}

std::unique_ptr<SNSRequestState> GameCenterCVSocialLib::makeNetworkRequest(int32_t requestType, SNSOperation operation)
{
    return std::make_unique<SNSRequestState>(CLIENT_SNS_GAME_CENTER, operation, requestType, SNS_RESULT_NONE);
}

// From 6.0 Game Center keeps one handler and can call it more than once: with a login screen to
// show, with the outcome, and later when the player changes. Below 6.0 the callback belongs to one
// attempt. Both ways refresh isLoggedIn before onAuthenticateHandler, which decides by it.
void GameCenterCVSocialLib::authenticateLocalPlayer()
{
    if (!m_client->hasLocalPlayer())
        return;
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    auto onMainThread = [weak, facade](std::function<void(GameCenterCVSocialLib&)> work) {
        facade->postToUpdateThread([weak, work] {
            if (const auto self = weak.lock())
                work(*self);
        });
    };
    if (isSystemVersionAtLeast(6, 0))
    {
        // The outcome is already known, so it is replayed through onAuthenticateHandler to let the
        // current request go on.
        if (isLoggedIn)
        {
            later([this] { onAuthenticateHandler(std::nullopt); });
            return;
        }
        m_client->setAuthenticateHandler([onMainThread](bool showsLogin, std::optional<GameCenterError> error) {
            onMainThread([showsLogin, error](GameCenterCVSocialLib& self) {
                if (!error && showsLogin)
                {
                    // The player is at Game Center's screen: the request waits for them, however long.
                    SNSRequestState* current = ClientSNSInterface::getInstance()->getCurrentActiveRequestState();
                    if (current && current->network == CLIENT_SNS_GAME_CENTER)
                        current->showsUserInterface = true;
                    self.PresentModalViewController(GameCenterScreen::Login);
                    return;
                }
                self.isLoggedIn = self.m_client->isAuthenticated();
                if (self.isModalPresented)
                    self.DismissModalViewController(GameCenterScreen::Login);
                self.onAuthenticateHandler(error);
            });
        });
        return;
    }
    m_client->authenticate([onMainThread](std::optional<GameCenterError> error) {
        onMainThread([error](GameCenterCVSocialLib& self) {
            self.isLoggedIn = self.m_client->isAuthenticated();
            self.onAuthenticateHandler(error);
        });
    });
}

// Handles three cases: an open initialisation, a current log-in, and a change that no request
// asked for. The first two answer the current request; the third puts a request of its own at the
// front of the queue.
void GameCenterCVSocialLib::onAuthenticateHandler(const std::optional<GameCenterError>& error)
{
    host::Log(host::LogLevel::Debug, kLogSource, "GameCenterCVSocialLib::onAuthenticateHandler!");
    if (error)
        host::LogFormat(host::LogLevel::Debug, kLogSource, "GameCenterCVSocialLib.onAuthenticateHandler:ERROR: %s",
                        error->description.value_or("").c_str());
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    SNSRequestState* current = facade->getCurrentActiveRequestState();

    if (current && facade->isCurrentActiveRequest(CLIENT_SNS_GAME_CENTER, SNS_REQUEST_TYPE_INIT) &&
        !isFinishedStatus(current->status))
    {
        auto login = makeNetworkRequest(SNS_REQUEST_TYPE_LOGIN, &SNSWrapperBase::login);
        if (isLoggedIn)
        {
            m_uid = m_client->localPlayerID();
            login->status = SNS_REQUEST_STATUS_IN_PROGRESS;
            // The log-in has to be in the queue before updateAccessToken runs, because that looks
            // it up there.
            facade->insertRequestAfterCurrent(std::move(login));
            loadAchievements();
            updateAccessToken();
        }
        else
        {
            m_uid.reset();
            // Being signed out fails only the added log-in; the initialisation itself still
            // finishes.
            setError(EncodingError("You weren't previously logged in"), login.get());
            facade->insertRequestAfterCurrent(std::move(login));
        }
        current->finish();
        return;
    }

    if (facade->isCurrentActiveRequest(CLIENT_SNS_GAME_CENTER, SNS_REQUEST_TYPE_LOGIN))
    {
        if (error)
            setError(*error, current);
        if (!isLoggedIn)
        {
            current->fail("GameCenterCVSocialLib:onAuthenticateHandler: ERROR: Player wasn't authenticated!");
            return;
        }
        m_uid = m_client->localPlayerID();
        loadAchievements();
        updateAccessToken();
        return;
    }

    // Game Center reports a change by itself.
    if (!isLoggedIn)
    {
        // Without a known uid no log-in is in force, so there is no log-out to report.
        if (!m_uid)
            return;
        m_uid.reset();
        auto logout = makeNetworkRequest(SNS_REQUEST_TYPE_LOGOUT, &SNSWrapperBase::logout);
        logout->status = SNS_REQUEST_STATUS_DONE;
        facade->pushRequestFront(std::move(logout));
        achievementsDictionary.clear();
        m_accessToken.reset();
        return;
    }
    const std::optional<std::string> playerID = m_client->localPlayerID();
    // The same player again is no change. With m_uid A and player B a new log-in is queued; with A
    // and A nothing happens.
    if (!m_client->hasLocalPlayer() || (m_uid && m_uid == playerID))
        return;
    m_uid = playerID;
    auto login = makeNetworkRequest(SNS_REQUEST_TYPE_LOGIN, &SNSWrapperBase::login);
    login->status = SNS_REQUEST_STATUS_IN_PROGRESS;
    facade->pushRequestFront(std::move(login));
    loadAchievements();
    updateAccessToken();
}

// Ends the queued log-in with a token from the keychain if there is one, and otherwise leaves it
// in progress until GCEncoding answers. Keys include the player id, so players on one device keep
// separate records.
void GameCenterCVSocialLib::updateAccessToken()
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    SNSRequestState* login = facade->findQueuedLoginRequest(CLIENT_SNS_GAME_CENTER);
    if (!login)
        return;
    const std::optional<std::string> playerID = m_client->localPlayerID();
    if (!playerID)
    {
        login->fail("Error: you don't have an uid");
        return;
    }
    const SocialPlatform& platform = getSocialPlatform();
    const std::string record = platform.getSharedKeychainItem(kMatchDataItem + *playerID);
    const std::string matchID = platform.getSharedKeychainItem(kMatchItem + *playerID);
    if (!record.empty())
    {
        const std::string prefix = GCEncoding::kRecordPrefix;
        const size_t at = record.find(prefix);
        // Takes what follows the prefix, wherever in the record it is found. A record without it,
        // or with nothing after it, is used whole: the prefix plus abc gives abc, the prefix alone
        // gives itself.
        m_accessToken =
            at != std::string::npos && at + prefix.size() < record.size() ? record.substr(at + prefix.size()) : record;
        login->finish();
        return;
    }
    if (!isSystemVersionAtLeast(5, 0))
    {
        m_accessToken.reset();
        login->finish();
        return;
    }
    // The record's result goes to this log-in, even while an initialisation is still current before it.
    m_encodingRequestId = login->id;
    if (!matchID.empty())
        gcEncoding->loadMatchWithID(matchID);
    else
        gcEncoding->findMatch();
}

// The request is found again by id and skipped if it is gone or already finished, since the answer
// may come much later. A log-in finishes even when the result held no token.
void GameCenterCVSocialLib::GKEncodingDidFinishWithResult(const std::optional<GCEncodingResult>& result)
{
    SNSRequestState* target = ClientSNSInterface::getInstance()->findRequest(m_encodingRequestId);
    if (!target || isFinishedStatus(target->status))
        return;
    if (!result)
    {
        // Without a result there is no token: the request fails rather than ending done without one.
        target->fail("Game Center error: the current request got a nil result.");
        return;
    }
    if (target->requestType == SNS_REQUEST_TYPE_NUMBER_OF_MATCHES)
    {
        if (result->numberMatches)
        {
            target->m_intData = *result->numberMatches;
            target->finish();
        }
        else
            target->fail("Game Center error: the current request got a nil result as number of matches.");
        return;
    }
    if (target->requestType == SNS_REQUEST_TYPE_LOGIN)
    {
        target->resultNames.clear();
        const auto token = result->texts.find("matchData");
        if (m_client->localPlayerID() && token != result->texts.end())
            m_accessToken = token->second;
        target->finish();
    }
}

// The token is dropped even if the request is already gone.
void GameCenterCVSocialLib::GKEncodingDidFailWithError(const GameCenterError& error)
{
    m_accessToken.reset();
    SNSRequestState* target = ClientSNSInterface::getInstance()->findRequest(m_encodingRequestId);
    if (target && !isFinishedStatus(target->status))
        setError(error, target);
}

// The reverse of updateAccessToken: the prefix goes back in front, and the record is kept in the
// keychain for the next log-in and also sent to the matches. Nothing is stored without both a
// player and a token.
void GameCenterCVSocialLib::storeMatchToken()
{
    const std::optional<std::string> playerID = m_client->localPlayerID();
    if (!playerID || !m_accessToken)
        return;
    const std::string record = GCEncoding::kRecordPrefix + *m_accessToken;
    getSocialPlatform().setSharedKeychainItem(kMatchDataItem + *playerID, record);
    gcEncoding->updateMatchData(record);
}

void GameCenterCVSocialLib::PresentModalViewController(GameCenterScreen screen, const std::string& category)
{
    if (!s_gameViewController)
        return;
    m_client->presentScreen(screen, category);
    isModalPresented = true;
}

// Leaves isModalPresented as it was, so the sign-in answer does not close this screen. A string
// literal as second argument would pick this overload, since a pointer converts to bool more
// readily than to std::string; pass a std::string for a category.
void GameCenterCVSocialLib::PresentModalViewController(GameCenterScreen screen, bool)
{
    if (!s_gameViewController)
        return;
    m_client->presentScreen(screen, {});
}

void GameCenterCVSocialLib::DismissModalViewController(GameCenterScreen screen)
{
    if (!s_gameViewController)
        return;
    m_client->dismissScreen(screen);
    isModalPresented = false;
}

void GameCenterCVSocialLib::gameCenterViewControllerDidFinish(GameCenterScreen screen)
{
    DismissModalViewController(screen);
}

// The two texts are joined by a space, so a and b give "a b". A null request is ignored, and
// nothing is logged for it.
void GameCenterCVSocialLib::setError(const GameCenterError& error, SNSRequestState* request)
{
    if (!request)
        return;
    std::string text = error.description.value_or("");
    if (error.errorMsg)
        text += " " + *error.errorMsg;
    host::LogFormat(host::LogLevel::Debug, kLogSource, "Game Center iOS SNS ERROR: %s", text.c_str());
    request->fail(text);
}

void GameCenterCVSocialLib::sendError(const std::string& text, SNSRequestState* request)
{
    setError(EncodingError(text), request);
}

// The id is set first because on versions below 5.0 GCEncoding answers with an error inside this
// call.
void GameCenterCVSocialLib::getNumberOfMatches(SNSRequestState& state)
{
    m_encodingRequestId = state.id;
    gcEncoding->getNumberOfMatches();
}

void gameCenterPresentModal(bool portrait)
{
    if (const auto instance = GameCenterCVSocialLib::instance())
        instance->PresentModalViewController(GameCenterScreen::External, portrait);
}

void gameCenterDismissModal()
{
    if (const auto instance = GameCenterCVSocialLib::instance())
        instance->DismissModalViewController(GameCenterScreen::External);
}

void gameCenterGetMatchToken()
{
    if (const auto instance = GameCenterCVSocialLib::instance())
        instance->storeMatchToken();
}

}  // namespace sociallib
