#pragma once

#include "Game/Online/OnlineTest.h"
#include "Online/Ads/AdServices.h"
#include "Online/CChallengeManager.h"
#include "Online/ChallengeServices.h"

#include <memory>
#include <string>
#include <vector>

/// The game's web service as a test plays it: each request waits until the test answers it.
struct FakeWebService
{
    struct Request
    {
        std::string url;
        Json::Value body;  ///< the "jsonRequest" document
    };

    /// Answers the request in flight.
    void Answer(int status, std::string body)
    {
        running = false;
        replyStatus = status;
        replyBody = std::move(body);
    }

    const Request& Last() const { return requests.back(); }
    std::string LastHandler() const { return requests.empty() ? "" : requests.back().body["handler"].asString(); }

    std::vector<Request> requests;
    bool running = false;
    int replyStatus = 0;
    std::string replyBody;
    int transportsAlive = 0;
};

class FakeWebTransport final : public RewardTransport
{
public:
    explicit FakeWebTransport(FakeWebService& service) : m_service(service) { ++m_service.transportsAlive; }
    ~FakeWebTransport() override { --m_service.transportsAlive; }

    bool start(Method method, const std::string& url, const std::string& data) override
    {
        EXPECT_EQ(method, kPost);
        constexpr std::string_view kPrefix = "jsonRequest=";
        EXPECT_TRUE(data.starts_with(kPrefix)) << data;
        EXPECT_TRUE(data.ends_with("}\n")) << data;
        Json::Value body;
        EXPECT_TRUE(cvwebtools::json::Parse(data.substr(kPrefix.size()), body)) << data;
        m_service.requests.push_back({url, body});
        m_service.running = true;
        return true;
    }
    bool isRunning() const override { return m_service.running; }
    int getStatus() const override { return m_service.replyStatus; }
    bool getBody(std::string& out) const override
    {
        out = m_service.replyBody;
        return true;
    }

private:
    FakeWebService& m_service;
};

/// The game above the challenge manager: notes the races it is asked to set up.
struct FakeChallengeGame final : ChallengeServices
{
    void StartChallengeRace(const ChallengeRaceSetup& setup) override { races.push_back(setup); }
    int32_t GetDeviceType() const override { return 0; }
    std::unique_ptr<RewardTransport> MakeTransport() override { return std::make_unique<FakeWebTransport>(web); }
    void RefreshMainMenu() override { ++mainMenuRefreshes; }

    FakeWebService web;
    std::vector<ChallengeRaceSetup> races;
    int mainMenuRefreshes = 0;
};

/// A logged-in player whose game web service the test answers.
class ChallengeTest : public OnlineTest
{
protected:
    static constexpr const char* kPortal = "127.0.0.1:4443";
    static constexpr int32_t kRaceTrack = 21;  ///< a track with room for five opponents and the player

    ChallengeTest() { CChallengeManager::SetServices(&challengeGame); }
    ~ChallengeTest() override { CChallengeManager::SetServices(nullptr); }

    void Connect()
    {
        LogIn();
        // No save is kept online yet.
        ASSERT_TRUE(client->Finish(OnlineOp::kReadItem, OnlineResult::kNotFound));
        OnlineReply located = Reply();
        located.text = kPortal;
        while (client->Finish(OnlineOp::kLocateService, located))
            Frame();
        Frame();
    }

    static CChallengeManager& Challenges() { return CChallengeManager::GetInstance(); }
    FakeWebService& Web() { return challengeGame.web; }

    /// Answers the matcher with no one, three times over, so that the search generates its opponents.
    void AnswerMatcherEmpty(int times = 3)
    {
        for (int i = 0; i < times; ++i)
        {
            ASSERT_TRUE(client->Finish(OnlineOp::kMatchProfiles, Reply())) << "pass " << i;
            Frame();
        }
    }

    /// A reward table for the current opponents: `count` places.
    static std::string RewardsReply(size_t opponents, int places = 6)
    {
        Json::Value reply(Json::objectValue);
        reply["car_power"] = 40;
        for (size_t i = 0; i < opponents; ++i)
        {
            reply["opponents"].append(11);
            reply["ratings"][static_cast<Json::ArrayIndex>(i)].append(16);
            reply["ratings"][static_cast<Json::ArrayIndex>(i)].append(-16);
        }
        for (int place = 0; place < places; ++place)
        {
            Json::Value row(Json::objectValue);
            row["points"] = 30 - 10 * place;
            row["coins"] = 500 - 100 * place;
            row["exp"] = 50 - 10 * place;
            reply["rewards"].append(row);
        }
        return cvwebtools::json::Write(reply);
    }

    /// A new challenge with five generated opponents and its reward table: ready to race on the race track.
    void PrepareChallenge()
    {
        Challenges().addChallenge(false);
        Challenges().getCurrentChallenge()->setTrackId(kRaceTrack);
        AnswerMatcherEmpty();
        Frame();
        ASSERT_EQ(Web().LastHandler(), "rewards");
        Web().Answer(200, RewardsReply(5));
        Frame();
        ASSERT_EQ(Challenges().getState(), CChallengeManager::kReady);
    }

    FakeChallengeGame challengeGame;
};
