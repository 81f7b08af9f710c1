/*
 * Checks that an online purchase is paid once and given back at most once, even across restarts.
 * The manager holds one request per purchase id; SetRequestState() tells its outcome, with a
 * refund on refusal, and Update() removes what is settled. Save() and Load() carry requests over a
 * restart, which the tests play by destroying the manager. The last two tests buy through the menu
 * functions, which also take the price.
 */
#include "Game/Profile/ProfileTest.h"
#include "Menus/Callbacks/OnlinePurchases.h"
#include "Profile/Economy/CRequestPurchaseChallenge.h"
#include "Profile/Economy/CRequestPurchaseTeamCreate.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"

namespace
{

constexpr int32_t kPrice = 1500;

// Records a price without taking any coins, so a refund shows up as 1500 more than before.
std::shared_ptr<CRequestPurchaseChallenge> ChallengeEntry()
{
    auto request = std::make_shared<CRequestPurchaseChallenge>();
    request->Init(CRequestPurchaseChallenge::kPurchaseId, 54, kPrice, kPrice, 0, false, true, 3, 400);
    return request;
}

// Signed and 64 bits wide, so that sums such as before + kPrice cannot wrap.
int64_t Coins()
{
    return GetCurrentProfile().career.Coins.Get();
}

}  // namespace

class PurchaseRequestTest : public ProfileTest
{
protected:
    // The manager is a singleton, so requests left in it would carry over into the next test.
    ~PurchaseRequestTest() override { OnlinePurchaseRequestManager::DestroyInstance(); }
    OnlinePurchaseRequestManager& Requests() { return OnlinePurchaseRequestManager::GetInstance(); }
};

TEST_F(PurchaseRequestTest, ARefusalGivesThePriceBackOnceHoweverOftenItIsTold)
{
    const int64_t before = Coins();
    Requests().AddRequest(ChallengeEntry());
    Requests().AddRequest(ChallengeEntry());
    EXPECT_EQ(Requests().GetRequestCount(), 1u) << "one request per purchase id";

    Requests().SetRequestState(CRequestPurchaseChallenge::kPurchaseId, PURCHASE_REFUSED);
    Requests().SetRequestState(CRequestPurchaseChallenge::kPurchaseId, PURCHASE_REFUSED);
    Requests().SetRequestState(CRequestPurchaseChallenge::kPurchaseId, PURCHASE_CONFIRMED);
    // Checked before Update(): the refund comes with the first refusal, and neither the second one
    // nor the late confirmation changes it.
    EXPECT_EQ(Coins(), before + kPrice);
    Requests().Update(kFrameMs);
    EXPECT_EQ(Requests().GetRequestCount(), 0u);
    Requests().SetRequestState(CRequestPurchaseChallenge::kPurchaseId, PURCHASE_REFUSED);
    EXPECT_EQ(Coins(), before + kPrice) << "an outcome for a settled purchase changes nothing";
}

TEST_F(PurchaseRequestTest, AConfirmationCreditsNothing)
{
    const int64_t before = Coins();
    Requests().AddRequest(ChallengeEntry());
    Requests().SetRequestState(CRequestPurchaseChallenge::kPurchaseId, PURCHASE_CONFIRMED);
    Requests().Update(kFrameMs);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Requests().GetRequestCount(), 0u);
}

TEST_F(PurchaseRequestTest, ARestoredChallengeEntryIsRefundedOnceAndATeamWaitsForItsClan)
{
    Requests().AddRequest(ChallengeEntry());
    auto team = std::make_shared<CRequestPurchaseTeamCreate>();
    team->Init(CRequestPurchaseTeamCreate::kPurchaseId, 7, 80, 100, 1, true);
    Requests().AddRequest(team);
    Json::Value section(Json::objectValue);
    Requests().Save(section);
    const Json::Value& saved = section["OnlinePurchaseRequests"];
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["OPRPrice"].asInt(), kPrice) << "the encoding never reaches the file";
    EXPECT_TRUE(saved[0]["OPRIsProChallenge"].asBool());
    EXPECT_EQ(saved[0]["OPRCarPower"].asInt(), 400);
    EXPECT_FALSE(saved[1].isMember("OPRCarPower"));

    OnlinePurchaseRequestManager::DestroyInstance();  // a restart
    // The added entry has an id that no purchase uses. Loading skips it and keeps the two others,
    // so 3 saved entries become 2 requests.
    Json::Value withUnknown = section;
    Json::Value unknown(Json::objectValue);
    unknown["OPRId"] = 5;
    withUnknown["OnlinePurchaseRequests"].append(unknown);
    Requests().Load(withUnknown);
    EXPECT_EQ(Requests().GetRequestCount(), 2u);

    const int64_t before = Coins();
    // Several updates show that the refund is not repeated: the coins rise by 1500 once, although
    // the team request stays in the list all the while.
    Requests().Update(kFrameMs);
    Requests().Update(kFrameMs);
    Requests().Update(kFrameMs);
    EXPECT_EQ(Coins(), before + kPrice);
    EXPECT_EQ(Requests().GetRequestCount(), 1u) << "the team creation waits for the player's clan to be looked up";
}

TEST_F(PurchaseRequestTest, AChallengeEntryIsChargedOnceAndRefundedOnceAcrossRestarts)
{
    const int32_t price = GetChallengeEntryPrice(false, false);
    ASSERT_GT(price, 0);
    // One coin short, the closest case that must still be turned down.
    Profile().career.Coins = static_cast<uint32_t>(price - 1);
    EXPECT_EQ(BuyChallengeEntry(false, false, false), OnlinePurchaseResult::ShortOfCoins);
    EXPECT_EQ(Requests().GetRequestCount(), 0u) << "nothing is recorded for a purchase that was not paid";

    Profile().career.Coins = static_cast<uint32_t>(3 * price);
    ASSERT_EQ(BuyChallengeEntry(false, true, false), OnlinePurchaseResult::Bought);
    // The options differ from those of the waiting entry, yet it is turned down: one entry blocks
    // another whatever its options.
    EXPECT_EQ(BuyChallengeEntry(false, false, false), OnlinePurchaseResult::AlreadyWaiting);
    EXPECT_EQ(Coins(), 2 * price) << "an entry that could not be kept is not charged";
    EXPECT_EQ(Requests().GetRequestCount(), 1u) << "one entry waits at a time";
    // Puts the reduced balance and the waiting entry into the same file, so that the restart finds
    // both.
    ASSERT_TRUE(Saves().SaveCurrentProfile());

    // The game ends before the outcome arrives: the next start refunds the entry that it finds, once.
    OnlinePurchaseRequestManager::DestroyInstance();
    Restart();
    // Loading alone gives nothing back; the refund comes with the first Update(), from 2 * price
    // to 3 * price.
    EXPECT_EQ(Coins(), 2 * price);
    Requests().Update(kFrameMs);
    EXPECT_EQ(Coins(), 3 * price);
    // Saved before it is dropped, the refunded entry is not refunded again by the next start.
    ASSERT_TRUE(Saves().SaveCurrentProfile());
    ASSERT_EQ(BuyChallengeEntry(false, false, false), OnlinePurchaseResult::Bought) << "the settled entry makes way";
    EXPECT_EQ(Coins(), 2 * price);
    OnlinePurchaseRequestManager::DestroyInstance();
    Restart();
    // More frames than one refund takes: a refund too many would end at 4 * price.
    for (int frame = 0; frame < 3; ++frame)
        Requests().Update(kFrameMs);
    EXPECT_EQ(Coins(), 3 * price);
    EXPECT_EQ(Requests().GetRequestCount(), 0u);
    Requests().SetRequestState(CRequestPurchaseChallenge::kPurchaseId, PURCHASE_REFUSED);
    EXPECT_EQ(Coins(), 3 * price) << "a late outcome finds nothing to refund";
}

TEST_F(PurchaseRequestTest, ATeamCreationIsChargedAndWaitsForItsOutcome)
{
    // Both currencies are filled, so the purchase cannot fail for lack of either.
    Profile().career.Cash = 100000;
    Profile().career.Coins = 100000;
    ASSERT_EQ(BuyTeamCreation(false), OnlinePurchaseResult::Bought);
    EXPECT_EQ(Requests().GetRequestCount(), 1u);
    // Until this outcome the request stays; the confirmation settles it and the next Update()
    // removes it.
    Requests().SetRequestState(CRequestPurchaseTeamCreate::kPurchaseId, PURCHASE_CONFIRMED);
    Requests().Update(kFrameMs);
    EXPECT_EQ(Requests().GetRequestCount(), 0u);
}
