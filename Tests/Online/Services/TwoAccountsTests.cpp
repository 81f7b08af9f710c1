#include "ServicesTest.h"

#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/messaging/Nimbar_Pellin.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "nimbar/storage/Nimbar_Dorvane.h"

#include "cvwebtools/Json.h"

#include <cstdlib>

namespace
{

namespace json = cvwebtools::json;
using List = std::vector<nimbar::BaseJSONServiceResponse>;
using test::kDevice;

constexpr int32_t kCvLive = 6;  ///< the second account's credential type
constexpr int32_t kPrivate = 0;
constexpr int32_t kPublic = 1;
constexpr int32_t kInbox = 2;
constexpr int32_t kFriend = 0;
constexpr int32_t kConnectionApproval = 0;
constexpr int32_t kOpen = 0;
constexpr int32_t kGroups = 1;

/// What one account reads of another's item: 0 and the bytes, or the refusal.
std::pair<int32_t, std::string> ReadItem(nimbar::Nimbar_Dorvane& storage, const std::string& key, int32_t reader,
                                         const std::string& ownerUser)
{
    char* data = nullptr;
    int32_t size = 0;
    const int32_t code =
        storage.GetDataForCredential(key, &data, &size, reader, kDevice, ownerUser, false, nullptr, nullptr);
    std::string bytes = data != nullptr ? std::string(data, static_cast<size_t>(size)) : "";
    std::free(data);
    return {code, bytes};
}

std::vector<std::string> Texts(const List& list, const char* member)
{
    std::vector<std::string> texts;
    for (const nimbar::BaseJSONServiceResponse& element : list)
        texts.push_back(json::AsString(json::Member(element.GetJSONMessage(), member)));
    return texts;
}

/// The credential texts of the board's rows, in the order served.
std::vector<std::string> BoardCredentials(nimbar::Nimbar_Zenthor& boards, int32_t reader, bool ascending)
{
    List list;
    EXPECT_EQ(boards.RetriveTopOfLeaderboard(reader, "weekly_total", &list, ascending, 0, 10, false, nullptr, nullptr),
              0);
    EXPECT_EQ(list.size(), 1u) << "the board is one object";
    std::vector<std::string> credentials;
    if (!list.empty())
    {
        for (const Json::Value& row : json::Elements(json::Member(list[0].GetJSONMessage(), "data")))
            credentials.push_back(json::AsString(json::Member(row, "credential")));
    }
    return credentials;
}

class TwoAccountsTest : public test::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_EQ(
            Auth().CreateAccount("bob", kCvLive, "bob's secret", "bob@example.com", "en", false, nullptr, nullptr), 0);
        ASSERT_EQ(Auth().Login(kCvLive, "bob", "bob's secret", false, nullptr, nullptr), 0);
        ASSERT_EQ(nimbar::Nimbar::GetInstance()->GetCredentialDetails(kDevice, 0, m_aliceUser), 0);
        ASSERT_EQ(nimbar::Nimbar::GetInstance()->GetCredentialDetails(kDevice, 2, m_alice), 0);
    }

    nimbar::Nimbar_Kestrin& Auth() { return Front<nimbar::Nimbar_Kestrin>(nimbar::kSlotAuth); }
    nimbar::Nimbar_Dorvane& Storage() { return Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage); }
    nimbar::Nimbar_Zenthor& Boards() { return Front<nimbar::Nimbar_Zenthor>(nimbar::kSlotLeaderboard); }
    nimbar::Nimbar_Pellin& Messages() { return Front<nimbar::Nimbar_Pellin>(nimbar::kSlotMessage); }
    nimbar::Nimbar_Tarrow& Social() { return Front<nimbar::Nimbar_Tarrow>(nimbar::kSlotSocial); }

    /// What both accounts see of each other, asked again after each restart of the service.
    void ExpectWhatWasShared(const std::string& groupId)
    {
        EXPECT_EQ(ReadItem(Storage(), "public_item", kCvLive, m_aliceUser),
                  (std::pair<int32_t, std::string>{0, "shown"}));
        EXPECT_EQ(ReadItem(Storage(), "private_item", kCvLive, m_aliceUser).first, 403);
        EXPECT_EQ(BoardCredentials(Boards(), kCvLive, false), (std::vector<std::string>{"cvlive:bob", m_alice}));
        EXPECT_EQ(BoardCredentials(Boards(), kDevice, true), (std::vector<std::string>{m_alice, "cvlive:bob"}));

        List friends;
        EXPECT_EQ(
            Social().ListConnections(kDevice, kFriend, &friends, 10, 0, "2002", false, 0, false, nullptr, nullptr), 0);
        EXPECT_EQ(Texts(friends, "credential"), std::vector<std::string>{"cvlive:bob"});
        friends.clear();
        EXPECT_EQ(
            Social().ListConnections(kCvLive, kFriend, &friends, 10, 0, "2002", false, 0, false, nullptr, nullptr), 0);
        EXPECT_EQ(Texts(friends, "credential"), std::vector<std::string>{m_alice});

        List wall;
        EXPECT_EQ(Social().GetWall(kDevice, &wall, kGroups, groupId, "", "", false, nullptr, nullptr), 0);
        EXPECT_EQ(Texts(wall, "text"), std::vector<std::string>{"first race tonight"});
    }

    std::string m_aliceUser;
    std::string m_alice;  ///< "anonymous:<user>"
};

TEST_F(TwoAccountsTest, ShareItemsScoresMessagesFriendsAndGroupsAcrossRestarts)
{
    // Items: one private, one public.
    ASSERT_EQ(Storage().SetData("private_item", "hidden", kDevice, kDevice, "me", kPrivate, false, nullptr, nullptr),
              0);
    ASSERT_EQ(Storage().SetData("public_item", "shown", kDevice, kDevice, "me", kPublic, false, nullptr, nullptr), 0);

    // Scores, read in both orders.
    ASSERT_EQ(
        Boards().PostEntry(kDevice, "weekly_total", "Alice", 300, false, "", "", "", nullptr, false, nullptr, nullptr),
        0);
    ASSERT_EQ(
        Boards().PostEntry(kCvLive, "weekly_total", "Bob", 500, false, "", "", "", nullptr, false, nullptr, nullptr),
        0);

    // A message from A arrives in B's box and is deleted there.
    const std::string gift = R"({"type":"gift","coins":5})";
    ASSERT_EQ(Messages().SendMessageToUser(kDevice, kInbox, "bob", kCvLive, "", 0, nullptr, gift.c_str(),
                                           static_cast<int32_t>(gift.size()), false, false, nullptr, nullptr),
              0);
    List inbox;
    ASSERT_EQ(Messages().RetrieveMessages(kCvLive, kInbox, &inbox, false, false, nullptr, nullptr), 0);
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(json::AsString(json::Member(inbox[0].GetJSONMessage(), "sender")), m_alice);
    const std::string messageId = json::AsString(json::Member(inbox[0].GetJSONMessage(), "id"));
    EXPECT_EQ(Messages().DeleteMessage(kCvLive, kInbox, messageId, false, nullptr, nullptr), 0);
    inbox.clear();
    ASSERT_EQ(Messages().RetrieveMessages(kCvLive, kInbox, &inbox, false, false, nullptr, nullptr), 0);
    EXPECT_TRUE(inbox.empty());

    // A asks B to be friends; B accepts.
    ASSERT_EQ(Social().AddConnection(kDevice, kFriend, kCvLive, "bob", "", "", false, nullptr, nullptr), 0);
    List requests;
    ASSERT_EQ(Social().ListRequests(kCvLive, &requests, kConnectionApproval, 10, 0, "", false, nullptr, nullptr), 0);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(Social().AcceptRequest(kCvLive, json::AsString(json::Member(requests[0].GetJSONMessage(), "id")), false,
                                     nullptr, nullptr),
              0);

    // A group with a wall post, which B joins and leaves.
    List group;
    ASSERT_EQ(Social().CreateGroup(kDevice, &group, "Night Racers", "clan", "", 0, "", kOpen, nullptr, false, nullptr,
                                   nullptr),
              0);
    ASSERT_EQ(group.size(), 1u);
    const std::string groupId = json::AsString(json::Member(group[0].GetJSONMessage(), "id"));
    ASSERT_FALSE(groupId.empty());
    ASSERT_EQ(Social().PostOnWall(kDevice, kGroups, groupId, "first race tonight", "en", false, nullptr, nullptr), 0);
    ASSERT_EQ(Social().JoinGroup(kCvLive, groupId, false, nullptr, nullptr), 0);
    List members;
    ASSERT_EQ(Social().ListGroupMembers(kCvLive, &members, groupId, 10, 0, false, nullptr, nullptr), 0);
    EXPECT_EQ(members.size(), 2u);
    List wall;
    ASSERT_EQ(Social().GetWall(kCvLive, &wall, kGroups, groupId, "", "", false, nullptr, nullptr), 0);
    EXPECT_EQ(Texts(wall, "text"), std::vector<std::string>{"first race tonight"});
    ASSERT_EQ(Social().LeaveGroup(kCvLive, groupId, false, nullptr, nullptr), 0);
    members.clear();
    ASSERT_EQ(Social().ListGroupMembers(kDevice, &members, groupId, 10, 0, false, nullptr, nullptr), 0);
    EXPECT_EQ(Texts(members, "credential"), std::vector<std::string>{m_alice});

    ExpectWhatWasShared(groupId);
    m_service.Restart();
    ExpectWhatWasShared(groupId);
}

}  // namespace
