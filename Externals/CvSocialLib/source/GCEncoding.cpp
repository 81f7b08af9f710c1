/*
 * Keeps a player's access token as a prefixed text record in Game Center match data and reports
 * what it finds to its delegate. A lookup loads the matches, walks them until a record turns up,
 * and falls back to a newly made token. An update walks the same way, but overwrites the record it
 * meets or opens a match for it. Answers that need the object are posted through m_post and
 * dropped once it is gone. The walks share m_matches and m_indexMatches, so one has to end before
 * another starts.
 */
#include "sociallib/GCEncoding.h"

#include "sociallib/SocialPlatform.h"

#include "host/Log.h"

#include <sys/random.h>

#include <cstdio>
#include <cstdlib>

namespace sociallib
{

namespace
{

constexpr const char* kLogSource = "sociallib";

bool IsRecord(const std::optional<std::string>& data)
{
    return data && data->rfind(GCEncoding::kRecordPrefix, 0) == 0;
}

/// The text after the prefix; a text without it is taken whole.
std::string TokenOf(const std::string& data)
{
    const std::string prefix = GCEncoding::kRecordPrefix;
    return data.rfind(prefix, 0) == 0 ? data.substr(prefix.size()) : data;
}

void LogUpdateError(const GameCenterError& error)
{
    host::LogFormat(host::LogLevel::Warning, kLogSource, "error updateMatchData, loadMatchesWithCompletionHandler : %s",
                    error.description.value_or("").c_str());
}

}  // namespace

// strtof stops at the second dot, so version 6.1.3 is kept as 6.1; a text that starts with no
// number gives 0.
GCEncoding::GCEncoding(GCEncodingDelegate* delegate, std::shared_ptr<GameCenterClient> client, Post post)
    : m_delegate(delegate), m_client(std::move(client)), m_post(std::move(post)),
      m_deviceVersion(std::strtof(getSocialPlatform().systemVersion().c_str(), nullptr))
{
}

// Wraps a continuation so that it runs through m_post and only while this object lives. The
// continuations capture a bare this, so m_alive is tested when the posted work runs, not when the
// answer arrives. type_identity_t keeps the parameter out of deduction, which lets callers name
// Args and pass a lambda.
template <typename... Args>
std::function<void(Args...)> GCEncoding::later(std::type_identity_t<std::function<void(Args...)>> continuation)
{
    return [post = m_post, alive = std::weak_ptr<bool>(m_alive), continuation](Args... args) {
        post([alive, continuation, args...] {
            if (alive.lock())
                continuation(args...);
        });
    };
}

// Joins the player's id, an underscore and 32 hex digits. Without a local player the text begins
// with the underscore.
std::string GCEncoding::newToken()
{
    uint8_t bytes[16] = {};
    size_t filled = 0;
    while (filled < sizeof(bytes))
    {
        // getrandom may give fewer bytes than asked, or -1 when interrupted, so only positive
        // counts move filled on.
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
    }
    char hex[sizeof(bytes) * 2 + 1] = {};
    // Two digits and a terminator are written, and the next pair overwrites the terminator; byte
    // 10 becomes 0a.
    for (size_t index = 0; index < sizeof(bytes); ++index)
        std::snprintf(hex + index * 2, 3, "%02x", bytes[index]);
    return m_client->localPlayerID().value_or("") + "_" + hex;
}

void GCEncoding::sendError(const std::string& text)
{
    m_delegate->GKEncodingDidFailWithError({kErrorDomain, kErrorCode, std::nullopt, text});
}

void GCEncoding::findMatch()
{
    using Matches = std::optional<std::vector<GameCenterMatch>>;
    m_client->loadMatches(
        later<Matches, std::optional<GameCenterError>>([this](Matches matches, std::optional<GameCenterError> error) {
            if (error)
                return m_delegate->GKEncodingDidFailWithError(*error);
            m_matches = matches.value_or(std::vector<GameCenterMatch>());
            if (m_matches.empty())
                return generateAccessToken();
            m_indexMatches = 0;
            checkMatch();
        }));
}

// A listed match is read through loadMatchHandler even if it holds no record yet. When the id is
// not listed, the walk in checkMatch takes the first match with a record instead.
void GCEncoding::loadMatchWithID(const std::string& matchID)
{
    m_matchID = matchID;
    m_match.reset();
    using Matches = std::optional<std::vector<GameCenterMatch>>;
    m_client->loadMatches(
        later<Matches, std::optional<GameCenterError>>([this](Matches matches, std::optional<GameCenterError> error) {
            if (error)
                return m_delegate->GKEncodingDidFailWithError(*error);
            m_matches = matches.value_or(std::vector<GameCenterMatch>());
            for (const GameCenterMatch& match : m_matches)
                if (match.matchID == m_matchID)
                    return loadMatchHandler(match, std::nullopt);
            if (m_matches.empty())
                return generateAccessToken();
            m_indexMatches = 0;
            checkMatch();
        }));
}

// Asks for one match's data per call and goes on from the answer, so the index moves only after a
// match was ruled out. A failed load counts as no record. With three matches, index 3 ends the
// walk.
void GCEncoding::checkMatch()
{
    if (m_indexMatches >= m_matches.size())
        return generateAccessToken();
    // Copied, since the answer comes later and m_matches may have been replaced by then.
    const GameCenterMatch match = m_matches[m_indexMatches];
    using Data = std::optional<std::string>;
    m_client->loadMatchData(match.matchID, later<Data, std::optional<GameCenterError>>(
                                               [this, match](Data data, std::optional<GameCenterError> error) {
                                                   if (!error && IsRecord(data))
                                                   {
                                                       m_match = match;
                                                       m_matchID = match.matchID;
                                                       return retrieveMatchDataFrom(data, std::nullopt);
                                                   }
                                                   ++m_indexMatches;
                                                   checkMatch();
                                               }));
}

void GCEncoding::loadMatchHandler(const std::optional<GameCenterMatch>& match,
                                  const std::optional<GameCenterError>& error)
{
    if (error || !match)
        return m_delegate->GKEncodingDidFailWithError(
            error.value_or(GameCenterError{kErrorDomain, kErrorCode, std::nullopt, "no match"}));
    // Set before the data is read, because generateMatchData dereferences m_match if the match
    // turns out to be empty.
    m_match = match;
    m_matchID = match->matchID;
    getMatchData();
}

void GCEncoding::getMatchData()
{
    using Data = std::optional<std::string>;
    m_client->loadMatchData(
        m_matchID, later<Data, std::optional<GameCenterError>>([this](Data data, std::optional<GameCenterError> error) {
            retrieveMatchDataFrom(data, error);
        }));
}

// m_matchDataState is 1 when the token has to be made and 2 when it was read from a match. Data
// without the prefix is still passed on whole as a token.
void GCEncoding::retrieveMatchDataFrom(const std::optional<std::string>& data,
                                       const std::optional<GameCenterError>& error)
{
    if (error)
        return m_delegate->GKEncodingDidFailWithError(*error);
    if (!data || data->empty())
    {
        m_matchDataState = 1;
        return generateMatchData();
    }
    m_matchDataState = 2;
    m_delegate->GKEncodingDidFinishWithResult(
        GCEncodingResult{{{"matchID", m_matchID}, {"matchData", TokenOf(*data)}}, std::nullopt});
}

// From version 6.0 the data is saved without ending the turn; below it the data goes out with
// endTurn, which is given the match's own current participant.
void GCEncoding::saveRecord(const GameCenterMatch& match, const std::string& data, GameCenterClient::ErrorHandler done)
{
    if (m_deviceVersion >= 6.0f)
        m_client->saveCurrentTurn(match.matchID, data, std::move(done));
    else
        m_client->endTurn(match.matchID, match.currentParticipant, data, std::move(done));
}

// m_matchData holds the record until the save is answered and is cleared on both outcomes. The
// token reaches the delegate only after the match has it, and the created entry marks it as new.
void GCEncoding::generateMatchData()
{
    m_matchData = kRecordPrefix + newToken();
    saveRecord(
        *m_match, m_matchData, later<std::optional<GameCenterError>>([this](std::optional<GameCenterError> error) {
            if (error)
            {
                m_matchData.clear();
                return m_delegate->GKEncodingDidFailWithError(*error);
            }
            const std::string token = TokenOf(m_matchData);
            m_matchData.clear();
            m_delegate->GKEncodingDidFinishWithResult(
                GCEncodingResult{{{"matchID", m_matchID}, {"matchData", token}, {"created", "true"}}, std::nullopt});
        }));
}

// The result carries no matchID, since this token has not been saved to a match.
void GCEncoding::generateAccessToken()
{
    m_matchDataState = 1;
    m_delegate->GKEncodingDidFinishWithResult(GCEncodingResult{{{"matchData", newToken()}}, std::nullopt});
}

// Takes the whole record, prefix included, and keeps it in m_accessToken so that it can be
// compared with match data as it stands. The delegate is told nothing about the outcome.
void GCEncoding::updateMatchData(const std::string& record)
{
    m_matchData = record;
    m_accessToken = record;
    using Matches = std::optional<std::vector<GameCenterMatch>>;
    m_client->loadMatches(
        later<Matches, std::optional<GameCenterError>>([this](Matches matches, std::optional<GameCenterError> error) {
            if (error)
                return LogUpdateError(*error);
            m_matches = matches.value_or(std::vector<GameCenterMatch>());
            if (m_matches.empty())
                return createMatchWithData();
            m_indexMatches = 0;
            checkMatchWithData();
        }));
}

// The first match with a record ends the walk, and an equal record is not saved again. A failed
// load is logged and the walk goes on; past the last match, one is created for the record.
void GCEncoding::checkMatchWithData()
{
    if (m_indexMatches >= m_matches.size())
        return createMatchWithData();
    const GameCenterMatch match = m_matches[m_indexMatches];
    using Data = std::optional<std::string>;
    m_client->loadMatchData(
        match.matchID,
        later<Data, std::optional<GameCenterError>>([this, match](Data data, std::optional<GameCenterError> error) {
            if (error)
                LogUpdateError(*error);
            else if (IsRecord(data))
            {
                m_match = match;
                m_matchID = match.matchID;
                if (*data != m_accessToken)
                    saveRecord(match, m_matchData, [](std::optional<GameCenterError>) {});
                return;
            }
            ++m_indexMatches;
            checkMatchWithData();
        }));
}

void GCEncoding::createMatchRequest()
{
    m_request = true;
}

void GCEncoding::createMatchWithData()
{
    createMatchRequest();
    using Match = std::optional<GameCenterMatch>;
    m_client->findMatch(
        2, 2, later<Match, std::optional<GameCenterError>>([this](Match match, std::optional<GameCenterError> error) {
            if (error || !match)
                return LogUpdateError(error.value_or(GameCenterError{}));
            m_match = match;
            m_matchID = match->matchID;
            // This callback touches no member, so it is passed without later.
            saveRecord(*match, m_matchData, [](std::optional<GameCenterError> saveError) {
                if (saveError)
                    host::Log(host::LogLevel::Warning, kLogSource, "error on save");
            });
        }));
}

void GCEncoding::createMatch()
{
    createMatchRequest();
    using Match = std::optional<GameCenterMatch>;
    m_client->findMatch(
        2, 2, later<Match, std::optional<GameCenterError>>([this](Match match, std::optional<GameCenterError> error) {
            loadMatchHandler(match, error);
        }));
}

// A missing list counts as 0 matches. The version check answers through the delegate before this
// call returns.
void GCEncoding::getNumberOfMatches()
{
    if (!isSystemVersionAtLeast(5, 0))
        return sendError("Matches are not supported on iOS less than 5.0");
    using Matches = std::optional<std::vector<GameCenterMatch>>;
    m_client->loadMatches(
        later<Matches, std::optional<GameCenterError>>([this](Matches matches, std::optional<GameCenterError> error) {
            if (error)
                return m_delegate->GKEncodingDidFailWithError(*error);
            m_delegate->GKEncodingDidFinishWithResult(
                GCEncodingResult{{}, static_cast<int32_t>(matches ? matches->size() : 0)});
        }));
}

// The delegate hears nothing of this. Removals are asked for one by one, so a failed one is logged
// and the others still go ahead.
void GCEncoding::deleteMatches()
{
    using Matches = std::optional<std::vector<GameCenterMatch>>;
    m_client->loadMatches(later<Matches, std::optional<GameCenterError>>([this](Matches matches,
                                                                                std::optional<GameCenterError> error) {
        if (error)
            return host::LogFormat(host::LogLevel::Warning, kLogSource, "error loadMatchesWithCompletionHandler: %s",
                                   error->description.value_or("").c_str());
        for (const GameCenterMatch& match : matches.value_or(std::vector<GameCenterMatch>()))
            m_client->removeMatch(match.matchID, [](std::optional<GameCenterError> removeError) {
                if (removeError)
                    host::LogFormat(host::LogLevel::Warning, kLogSource, "ERROR match removeWithCompletionHandler: %s",
                                    removeError->description.value_or("").c_str());
            });
    }));
}

}  // namespace sociallib
