/*
 * Inbox messages are followed from the service's reply to the player's purse, the challenge list
 * and the save. Replies come from the fake client; a tick runs a frame and then the message
 * manager, which pays gifts while the menus are open. A login sends two reads, the inbox first and
 * the secured transport second, and they are answered in that order. Several tests restart the
 * game to show that what was kept or paid survives and is not handled twice.
 */
#include "Game/Online/OnlineTest.h"

#include "Online/CInboxGiftMessage.h"
#include "Online/CMessageManager.h"
#include "Online/MessageServices.h"

#include <algorithm>

namespace
{

/// The menus as the inbox sees them: notes its pop-ups.
struct FakeInboxMenus final : MessageServices
{
    bool IsInMenus() const override { return inMenus; }
    void ShowMessagePopup(const std::string& text, int32_t titleKind) override
    {
        // Title kind and text are joined, so one comparison covers both and the order of the
        // pop-ups.
        popups.push_back(std::to_string(titleKind) + " " + text);
    }
    void RefreshCurrencyBar() override {}
    void ReturnToStart() override { ++returnsToStart; }

    // Tests clear this to stand for a race, during which gifts must wait.
    bool inMenus = true;
    std::vector<std::string> popups;
    int returnsToStart = 0;
};

/// A gift message as the service sends it; `gifts` is the JSON array of its body.
Json::Value Gift(const std::string& gifts, const std::string& to = "anonymous:u1", const char* message = nullptr)
{
    Json::Value body(Json::objectValue);
    Json::Value list;
    EXPECT_TRUE(cvwebtools::json::Parse(gifts, list)) << gifts;
    body["gifts"] = list;
    // With a null message the key is left out, which is how the default text such as "You got 20
    // coins" is reached.
    if (message)
        body["message"] = message;
    Json::Value gift(Json::objectValue);
    gift["type"] = "gift";
    gift["to"] = to;
    // The body travels as a string of JSON inside the message, so the receiver has to parse twice.
    gift["body"] = cvwebtools::json::Write(body);
    return gift;
}

// Pop-up texts are compared exactly, so even the two spaces before the closing slash matter.
std::string Line(int amount, const char* icon)
{
    return "<font size='64'>" + std::to_string(amount) + "</font><img src='" + icon + "'  /><br/>";
}

constexpr const char* kCashIcon = "gp_ico_cash.NOMIPMAP.tga";
constexpr const char* kCoinsIcon = "gp_ico_coins.NOMIPMAP.tga";

}  // namespace

// Installs the fake menus for the lifetime of the test. After a Restart the tests install them
// again before going on.
class InboxTest : public OnlineTest
{
protected:
    InboxTest() { CMessageManager::SetServices(&menus); }
    // The manager was given a pointer to a member of this fixture, so it is withdrawn before that
    // member is destroyed.
    ~InboxTest() override { CMessageManager::SetServices(nullptr); }

    // The frame comes first, so that a reply finished just before is there when the manager
    // updates.
    void Tick()
    {
        Frame();
        messages.update(kFrameMs);
    }

    /// Answers the oldest read of the transport with the messages.
    void Deliver(int32_t transport, std::vector<Json::Value> delivered)
    {
        // Finish takes the oldest read whichever transport it is for, so this check stops a test
        // that answers them out of order.
        ASSERT_EQ(client->PendingParams(OnlineOp::kReadInbox)["transport"].asInt(), transport);
        OnlineReply reply = Reply();
        reply.responses = std::move(delivered);
        ASSERT_TRUE(client->Finish(OnlineOp::kReadInbox, reply));
        Tick();
    }

    /// Logs in and lets the login's read of both transports go out.
    void Connect()
    {
        LogIn();
        // Far longer than the few ticks of a test, so no periodic read mixes with the login's two.
        messages.setRefreshPeriod(600000);
        Tick();
        ASSERT_EQ(client->PendingCount(OnlineOp::kReadInbox), 2u);
    }

    uint32_t Cash() { return GetCurrentProfile().career.Cash.Get(); }
    uint32_t Coins() { return GetCurrentProfile().career.Coins.Get(); }

    // Declared before the manager and therefore destroyed after it.
    FakeInboxMenus menus;
    CMessageManager messages;
};

TEST_F(InboxTest, AGiftIsPaidAsItsKindsSay)
{
    struct Case
    {
        const char* gifts;
        const char* message;
        int64_t cashChange;
        int64_t coinsChange;
        std::vector<std::string> popups;
    };
    // Kind names ignore case. Cash and coins each get a pop-up, and the second repeats the first
    // one's line below its own. Inventory coins are summed into one pop-up, 10 and 15 giving 25,
    // under title kind 0. A value that is a number instead of a string, or an unknown kind, pays
    // nothing and shows nothing. Markup in the message is escaped.
    const Case cases[] = {
        {R"([{"name":"COINS","value":"20"}])", nullptr, 0, 20, {"1 " + Line(20, kCoinsIcon) + "You got 20 coins"}},
        {R"([{"name":"cash","value":"500"},{"name":"coins","value":"20"}])",
         "Hi",
         500,
         20,
         {"1 " + Line(500, kCashIcon) + "Hi", "1 " + Line(20, kCoinsIcon) + Line(500, kCashIcon) + "Hi"}},
        {R"([{"name":"cash","value":500}])", "Thanks", 0, 0, {}},
        {R"([{"name":"inventory.coins","value":"10"},{"name":"inventory.coins","value":"15"}])",
         "Items",
         0,
         25,
         {"0 " + Line(25, kCoinsIcon) + "Items"}},
        {R"([{"name":"cash","value":"-30"}])",
         "<b>Sorry</b> & bye",
         -30,
         0,
         {"1 " + Line(-30, kCashIcon) + "&lt;b&gt;Sorry&lt;/b&gt; &amp; bye"}},
        {R"([{"name":"unknown","value":"5"}])", nullptr, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        menus.popups.clear();
        const uint32_t cash = Cash();
        const uint32_t coins = Coins();
        CInboxGiftMessage gift;
        gift.parse(Gift(c.gifts, "anonymous:u1", c.message));
        gift.apply();
        // The purse carries over between cases, so differences are compared. They are taken in 64
        // bits, because a loss of 30 would wrap around in unsigned 32.
        EXPECT_EQ(int64_t{Cash()} - cash, c.cashChange) << c.gifts;
        EXPECT_EQ(int64_t{Coins()} - coins, c.coinsChange) << c.gifts;
        EXPECT_EQ(menus.popups, c.popups) << c.gifts;
    }
}

TEST_F(InboxTest, ANegativeCashGiftStopsAtZero)
{
    CInboxGiftMessage gift;
    gift.parse(Gift(R"([{"name":"cash","value":"-1000000"}])"));
    gift.apply();
    // The amounts are unsigned, so a deduction larger than the purse must stop at zero instead of
    // wrapping to a huge sum.
    EXPECT_EQ(Cash(), 0u);
}

TEST_F(InboxTest, AnAccountResetAsksForTheStartAfterItsPopUp)
{
    CInboxGiftMessage gift;
    gift.parse(Gift(R"([{"name":"cash","value":"5"},{"name":"reset_account"}])"));
    gift.apply();
    // The 5 paid first is gone: the reset puts the cash back to its starting amount.
    EXPECT_EQ(Cash(), PlayerProfile::kStartingCash);
    ASSERT_EQ(menus.popups.size(), 2u);
    // The return waits for a pop-up to close and happens once. The later, ordinary pop-up closes
    // without another.
    messages.onPopupClosed();
    EXPECT_EQ(menus.returnsToStart, 1);
    messages.showMessagePopup("later", 1, false);
    messages.onPopupClosed();
    EXPECT_EQ(menus.returnsToStart, 1);
}

TEST_F(InboxTest, OnlySecuredGiftsToThisPlayerArePaidAndOnlyOnce)
{
    Connect();
    const uint32_t cash = Cash();
    Deliver(CMessageManager::kInbox, {Gift(R"([{"name":"cash","value":"100"}])")});
    Deliver(CMessageManager::kSecured, {Gift(R"([{"name":"cash","value":"200"}])", "anonymous:someone"),
                                        Gift(R"([{"name":"cash","value":"300"}])", "facebook:77")});
    // Of three gifts one is paid: the 100 came by the open inbox and the 200 was for another
    // player. The 300 was addressed to facebook:77, which counts as this player.
    EXPECT_EQ(Cash(), cash + 300);
    EXPECT_TRUE(GetCurrentProfile().ccgifts.empty());

    // What was paid is saved with the emptied list, so the next run pays nothing again.
    Restart();
    CMessageManager::SetServices(&menus);
    EXPECT_EQ(Cash(), cash + 300);
    EXPECT_TRUE(GetCurrentProfile().ccgifts.empty());
    messages.update(kFrameMs);
    EXPECT_EQ(Cash(), cash + 300);
}

TEST_F(InboxTest, AGiftReceivedInARaceWaitsForTheMenusAcrossARestart)
{
    Connect();
    menus.inMenus = false;
    const uint32_t cash = Cash();
    Deliver(CMessageManager::kInbox, {});
    Deliver(CMessageManager::kSecured, {Gift(R"([{"name":"cash","value":"40"}])")});
    // Outside the menus the gift is stored in the profile but not paid, which is what lets it
    // survive the restart.
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(GetCurrentProfile().ccgifts.size(), 1u);

    Restart();
    CMessageManager::SetServices(&menus);
    EXPECT_EQ(GetCurrentProfile().ccgifts.size(), 1u);
    messages.update(kFrameMs);
    EXPECT_EQ(Cash(), cash);
    menus.inMenus = true;
    messages.update(kFrameMs);
    EXPECT_EQ(Cash(), cash + 40);
    // This second restart shows that the payment and the emptied list were saved together.
    Restart();
    EXPECT_TRUE(GetCurrentProfile().ccgifts.empty());
    EXPECT_EQ(Cash(), cash + 40);
}

TEST_F(InboxTest, FailedReadsRetryTheSecuredTransportThreeTimesAPeriod)
{
    Connect();
    int retries = 0;
    for (int failure = 0; failure < 5; ++failure)
    {
        // A failure removes one read and a retry adds one, so an equal count means a retry. From
        // two reads, the inbox failure leaves one; three secured failures keep it at one, and the
        // fourth leaves none: five failures, three retries.
        const size_t before = client->PendingCount(OnlineOp::kReadInbox);
        ASSERT_TRUE(client->Finish(OnlineOp::kReadInbox, 500));
        Tick();
        const size_t after = client->PendingCount(OnlineOp::kReadInbox);
        if (after == before)
        {
            ++retries;
            EXPECT_EQ(client->PendingParams(OnlineOp::kReadInbox)["transport"].asInt(), CMessageManager::kSecured);
        }
        // With nothing pending a further Finish would return false and fail the assertion.
        if (after == 0)
            break;
    }
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(client->PendingCount(OnlineOp::kReadInbox), 0u);
}

TEST_F(InboxTest, AChallengeIsForgottenByTheServiceOnlyOnceItIsKept)
{
    Connect();
    // A read that deleted would lose the challenge with a lost reply.
    EXPECT_FALSE(client->PendingParams(OnlineOp::kReadInbox)["delete"].asBool());
    const Json::Value challenge =
        ParseJson(R"({"type":"challenge","id":"c1","from":"anonymous:b","timestamp":"t","track_id":9,"car_id":1})");
    Deliver(CMessageManager::kInbox, {challenge, ParseJson(R"({"type":"other","id":"c2"})")});
    ASSERT_EQ(CChallengeManager::GetInstance().getChallenges().size(), 1u);
    EXPECT_EQ(CChallengeManager::GetInstance().getChallenges()[0]->from, "anonymous:b");
    const Json::Value deletion = client->PendingParams(OnlineOp::kDeleteMessages);
    EXPECT_EQ(deletion["transport"].asInt(), CMessageManager::kInbox);
    // The message of unknown type is deleted along with the challenge, so it does not come back
    // with each read.
    EXPECT_EQ(deletion["msgids"].asString(), "c1,c2");

    // The deletion's reply was lost, and the game started again: the challenge, kept in the save, is read once more
    // and listed once.
    Restart();
    CMessageManager::SetServices(&menus);
    LogIn();
    messages.setRefreshPeriod(600000);
    Tick();
    // Checked before any delivery, so this challenge can only have come from the save.
    ASSERT_EQ(CChallengeManager::GetInstance().getChallenges().size(), 1u);
    Deliver(CMessageManager::kInbox, {challenge});
    EXPECT_EQ(CChallengeManager::GetInstance().getChallenges().size(), 1u);
}

TEST_F(InboxTest, APushCarriesItsTypeAndTexts)
{
    LogIn();
    messages.sendPushMessage(CMessageManager::kBestLapBeaten, "facebook:77", "Beaten", "OK", "Later");
    const Json::Value params = client->PendingParams(OnlineOp::kSendMessage);
    EXPECT_EQ(params["transport"].asInt(), 1);
    // The credential is split for sending: the id becomes the user name and the network a numeric
    // type, 0 for facebook.
    EXPECT_EQ(params["username"].asString(), "77");
    EXPECT_EQ(params["credential_type"].asInt(), 0);
    // The comparison is of the exact text, so it also fixes the alphabetical order of the keys and
    // the closing line break.
    EXPECT_EQ(params["payload"].asString(),
              "{\"aps\":{\"alert\":{\"action-loc-key\":\"OK\",\"body\":\"Beaten\"}},\"button_ignore\":\"Later\","
              "\"button_ok\":\"OK\",\"type\":\"best_lap_beaten\"}\n");
}

TEST_F(InboxTest, ASecuredGiftIsForgottenByTheServiceOnlyOnceItIsKept)
{
    Connect();
    Deliver(CMessageManager::kInbox, {});
    EXPECT_FALSE(client->PendingParams(OnlineOp::kReadInbox)["delete"].asBool());
    const uint32_t cash = Cash();
    Json::Value gift = Gift(R"([{"name":"cash","value":"25"}])");
    // Gift sets no id. Here one is needed, because the deletion names it and a second delivery is
    // recognised by it.
    gift["id"] = "7";
    Deliver(CMessageManager::kSecured, {gift});
    EXPECT_EQ(Cash(), cash + 25);
    EXPECT_EQ(client->PendingParams(OnlineOp::kDeleteMessages)["msgids"].asString(), "7");

    // The game ended before the service forgot it: read again, it is known and not paid again.
    Restart();
    CMessageManager::SetServices(&menus);
    LogIn();
    messages.setRefreshPeriod(600000);
    Tick();
    Deliver(CMessageManager::kInbox, {});
    Deliver(CMessageManager::kSecured, {gift});
    EXPECT_EQ(Cash(), cash + 25);
    // The stored record of the gift may go once the service confirms the deletion, since it can no
    // longer be delivered again.
    ASSERT_TRUE(client->Finish(OnlineOp::kDeleteMessages, Reply()));
    Tick();
    EXPECT_TRUE(GetCurrentProfile().ccgifts.empty());
    Restart();
    EXPECT_TRUE(GetCurrentProfile().ccgifts.empty());
    EXPECT_EQ(Cash(), cash + 25);
}
