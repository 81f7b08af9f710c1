#pragma once

#include "sociallib/GameCenterClient.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace sociallib
{

/// What `GCEncoding` reports: "matchData" (the token), "matchID", "created" ("true"), and the match count.
struct GCEncodingResult
{
    std::map<std::string, std::string> texts;
    std::optional<int32_t> numberMatches;
};

/// Receives every result and failure of a `GCEncoding`.
class GCEncodingDelegate
{
public:
    virtual ~GCEncodingDelegate() = default;
    virtual void GKEncodingDidFailWithError(const GameCenterError& error) = 0;
    /// A null result stands for an answer without content.
    virtual void GKEncodingDidFinishWithResult(const std::optional<GCEncodingResult>& result) = 0;
};

/// Finds, reads, creates and rewrites the player's access-token record, kept as the whole data of one of the
/// player's Game Center turn-based matches so that every device of the account finds the same token.
///
/// Record (UTF-8 text, the whole match data):
/// | part   | content                                                                 |
/// |--------|-------------------------------------------------------------------------|
/// | prefix | the 22 characters "CorvantiMatchSocial = "                              |
/// | token  | the player identifier, '_', 32 hexadecimal digits of a random 128 bits |
///
/// A match counts as the record when its data begins with the prefix. Every continuation runs through `post`, so
/// that the delegate is called on the thread that drives the social library.
class GCEncoding
{
public:
    static constexpr const char* kRecordPrefix = "CorvantiMatchSocial = ";
    static constexpr const char* kErrorDomain = "CVSocialLib_GKEncoding";
    static constexpr int kErrorCode = 300;

    using Post = std::function<void(std::function<void()>)>;

    /// `delegate` is not owned and outlives this object.
    GCEncoding(GCEncodingDelegate* delegate, std::shared_ptr<GameCenterClient> client, Post post);
    GCEncoding(const GCEncoding&) = delete;
    GCEncoding& operator=(const GCEncoding&) = delete;

    /// Looks for the record among all of the player's matches; a new token when there is none.
    void findMatch();
    /// Looks in the match with this identifier first.
    void loadMatchWithID(const std::string& matchID);
    /// Stores a record text (prefix included) in the record match, or in a new match; reports nothing.
    void updateMatchData(const std::string& record);
    void getNumberOfMatches();
    /// Removes every match of the player; reports nothing.
    void deleteMatches();
    /// A new two-player match, whose data is then read as a record.
    void createMatch();

    /// A new token for the local player: its identifier, '_', 128 random bits in hexadecimal.
    std::string newToken();

    int32_t getMatchDataState() const { return m_matchDataState; }

private:
    void checkMatch();
    void getMatchData();
    void retrieveMatchDataFrom(const std::optional<std::string>& data, const std::optional<GameCenterError>& error);
    void generateMatchData();
    void generateAccessToken();
    void loadMatchHandler(const std::optional<GameCenterMatch>& match, const std::optional<GameCenterError>& error);
    void checkMatchWithData();
    void createMatchWithData();
    void createMatchRequest();
    void saveRecord(const GameCenterMatch& match, const std::string& data, GameCenterClient::ErrorHandler done);
    void sendError(const std::string& text);

    /// Wraps a continuation: it runs through `post`, and only while this object lives.
    template <typename... Args>
    std::function<void(Args...)> later(std::type_identity_t<std::function<void(Args...)>> continuation);

    GCEncodingDelegate* m_delegate = nullptr;
    std::shared_ptr<GameCenterClient> m_client;
    Post m_post;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_request = false;  ///< the two-player match request has been made
    std::optional<GameCenterMatch> m_match;
    std::string m_matchID;
    std::string m_matchData;       ///< the record to write; cleared once a generated one was saved or failed
    std::string m_accessToken;     ///< the record text last handed to `updateMatchData`
    float m_deviceVersion = 0.0f;  ///< the system's version at creation: picks the save method
    int32_t m_matchDataState = 0;  ///< 0 nothing yet, 1 a token was generated, 2 a record was read
    std::vector<GameCenterMatch> m_matches;
    size_t m_indexMatches = 0;
};

}  // namespace sociallib
