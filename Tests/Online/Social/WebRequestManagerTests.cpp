#include "Online/Support/WebToolsServer.h"

#include "sociallib/CVWTManager.h"
#include "sociallib/VKWebComponent.h"

#include "host/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using sociallib::CVWTManager;

namespace
{

struct Reply
{
    int kind = 0;
    std::string text;
    bool success = false;
};

class RecordingComponent : public sociallib::VKWebComponent
{
public:
    void OnUpdateResponse(int kind, std::string& answer, bool success) override
    {
        replies.push_back({kind, answer, success});
    }
    std::vector<Reply> replies;
};

/// Updates until the component has `count` replies, for at most 20 s of real time.
void UpdateUntilReplies(CVWTManager& manager, const RecordingComponent& component, size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (component.replies.size() < count && std::chrono::steady_clock::now() < deadline)
    {
        manager.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

TEST(SocialWebRequests, AnswersWithTheBodyOrTheStatus)
{
    test::WebToolsServer server;
    struct Case
    {
        std::string path;
        bool isGet;
        std::string text;
        bool success;
    };
    const Case cases[] = {
        {"/status/200", true, "status 200 body", true},
        {"/status/201", true, "status 201 body", false},
        {"/status/404", true, "404", false},
        {"/status/500", false, "500", false},
    };
    RecordingComponent component;  // outlives the manager, which answers what waits when it goes
    CVWTManager manager;
    for (const Case& row : cases)
    {
        manager.SendRequest(7, &component, server.Url(row.path), "", row.isGet);
        EXPECT_TRUE(manager.m_busy);
        const size_t before = component.replies.size();
        UpdateUntilReplies(manager, component, before + 1);
        ASSERT_EQ(component.replies.size(), before + 1) << row.path;
        EXPECT_EQ(component.replies.back().kind, 7);
        EXPECT_EQ(component.replies.back().text, row.text) << row.path;
        EXPECT_EQ(component.replies.back().success, row.success) << row.path;
        EXPECT_FALSE(manager.m_busy);
    }
}

TEST(SocialWebRequests, SendsTheBodyWithTheRequest)
{
    test::WebToolsServer server;
    RecordingComponent component;  // outlives the manager, which answers what waits when it goes
    CVWTManager manager;
    manager.SendRequest(1, &component, server.Url("/echo"), "a=1&b=2", false);
    UpdateUntilReplies(manager, component, 1);
    ASSERT_EQ(component.replies.size(), 1u);
    EXPECT_NE(component.replies[0].text.find("\"method\": \"POST\""), std::string::npos) << component.replies[0].text;
    EXPECT_NE(component.replies[0].text.find("a=1&b=2"), std::string::npos);
}

// A request queued behind another starts only with the next send, after the first reply.
TEST(SocialWebRequests, ServesOneRequestAtATime)
{
    test::WebToolsServer server;
    RecordingComponent component;  // outlives the manager, which answers what waits when it goes
    CVWTManager manager;
    manager.SendRequest(1, &component, server.Url("/status/200"), "", true);
    manager.SendRequest(2, &component, server.Url("/status/201"), "", true);
    UpdateUntilReplies(manager, component, 1);
    for (int update = 0; update < 50; ++update)
    {
        manager.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(component.replies.size(), 1u);
    EXPECT_FALSE(manager.m_busy);
    EXPECT_EQ(component.replies[0].kind, 1);
    manager.SendRequest(3, &component, server.Url("/status/404"), "", true);
    UpdateUntilReplies(manager, component, 2);
    ASSERT_EQ(component.replies.size(), 2u);
    EXPECT_EQ(component.replies[1].kind, 2);
}

// A GET without reply is ended after 180001 ms (three minutes), published for one update, answered "606" and left
// behind: the next request is served.
TEST(SocialWebRequests, TimesOutAGetAndGoesOn)
{
    test::WebToolsServer server;
    RecordingComponent component;  // outlives the manager, which answers what waits when it goes
    CVWTManager manager;
    manager.SendRequest(9, &component, server.Url("/stall"), "", true);
    for (int update = 0; update < 20; ++update)
        manager.Update();
    host::AdvanceCalendar(179);  // the real clock runs on too: a second of margin each way
    manager.Update();
    EXPECT_TRUE(manager.m_busy);
    EXPECT_EQ(manager.m_timedOutKind, -1);
    host::AdvanceCalendar(2);
    manager.Update();
    EXPECT_EQ(manager.m_timedOutKind, 9);
    EXPECT_FALSE(manager.m_busy);
    ASSERT_EQ(component.replies.size(), 1u);
    EXPECT_EQ(component.replies[0].text, "606");
    EXPECT_FALSE(component.replies[0].success);
    manager.Update();
    EXPECT_EQ(manager.m_timedOutKind, -1);

    manager.SendRequest(10, &component, server.Url("/status/200"), "", true);
    UpdateUntilReplies(manager, component, 2);
    ASSERT_EQ(component.replies.size(), 2u);
    EXPECT_EQ(component.replies[1].text, "status 200 body");
    host::AdvanceCalendar(-181);
}

TEST(SocialWebRequests, NeverTimesOutAPost)
{
    test::WebToolsServer server;
    RecordingComponent component;  // outlives the manager, which answers what waits when it goes
    CVWTManager manager;
    manager.SendRequest(4, &component, server.Url("/stall"), "x=1", false);
    manager.Update();
    host::AdvanceCalendar(1000);
    manager.Update();
    EXPECT_TRUE(manager.m_busy);
    EXPECT_EQ(manager.m_timedOutKind, -1);
    EXPECT_TRUE(component.replies.empty());
    host::AdvanceCalendar(-1000);
}

TEST(SocialWebRequests, AnEmptyAddressLeavesTheManagerIdle)
{
    RecordingComponent component;  // outlives the manager, which answers what waits when it goes
    CVWTManager manager;
    manager.SendRequest(1, &component, "", "", true);
    EXPECT_FALSE(manager.m_busy);
    manager.Update();
    EXPECT_TRUE(component.replies.empty());
}

TEST(SocialWebRequests, DestructionAnswersWhatWaits)
{
    test::WebToolsServer server;
    RecordingComponent component;
    {
        CVWTManager manager;
        manager.SendRequest(1, &component, server.Url("/stall"), "", true);
        manager.Update();
        manager.SendRequest(2, &component, server.Url("/status/200"), "", true);
    }
    ASSERT_EQ(component.replies.size(), 2u);
    for (const Reply& reply : component.replies)
    {
        EXPECT_EQ(reply.text, "606");
        EXPECT_FALSE(reply.success);
    }
}
