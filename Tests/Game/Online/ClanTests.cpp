/*
 * Drives the clan manager through an online client whose requests stay pending until a test
 * answers them. A typical test connects, calls the manager, inspects the pending request, answers
 * it and checks the manager's state, the player's profile or the reports in g_reports. One answer
 * often brings a follow-up request, so answers must come in the order the manager asks. The first
 * test feeds JSON straight to the records instead.
 */
#include "Game/Online/OnlineTest.h"

#include "Online/CClanManager.h"

#include <string>
#include <vector>

namespace
{

/// The callbacks' reports, as "type result".
std::vector<std::string> g_reports;

// The type is printed in hexadecimal and the result in decimal, so type 0x10001 with result 0
// becomes "10001 0".
void Report(int32_t type, int32_t result, boost::shared_ptr<CClan>, boost::shared_ptr<SClanCallbackData>)
{
    char text[32];
    std::snprintf(text, sizeof text, "%x %d", static_cast<unsigned>(type), result);
    g_reports.emplace_back(text);
}

Json::Value Parsed(std::string_view text)
{
    Json::Value document;
    EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
    return document;
}

/// A group as the social service answers it, with its members listed.
std::string Group(const std::string& id, const std::string& owner, const std::vector<std::string>& members)
{
    // The comma is added only before later members, so an empty list gives []. Credentials are
    // pasted in unescaped and must not contain quotes or backslashes.
    std::string list;
    for (const std::string& member : members)
        list += (list.empty() ? "" : ",") + std::string(R"({"credential":")") + member + "\"}";
    return R"({"id":")" + id + R"(","name":"Team","owner":{"credential":")" + owner +
           R"("},"membership":"open","_logo":"7","_color1":"1","_color2":"4","members":[)" + list +
           R"(],"member_count":)" + std::to_string(members.size()) + "}";
}

// The display name is "N " plus the credential, which lets the wall test tell a looked-up name
// from the credential itself.
Json::Value Member(const std::string& credential, int rating)
{
    return Parsed(R"({"credential":")" + credential + R"(","_display_name":"N )" + credential + R"(","_rating":)" +
                  std::to_string(rating) + "}");
}

}  // namespace

TEST(ClanRecord, ReadsGroupsWallPostsAndInvitations)
{
    struct Case
    {
        const char* membership;
        int32_t index;
    };
    // The whole membership text is matched: "member_approved owner_approved" gives 1, while an
    // empty text or an unlisted word such as "closed" gives 4. The group stays valid either way.
    for (const Case c : {Case{"private", 2}, Case{"open", 0}, Case{"", 4}, Case{"closed", 4},
                         Case{"member_approved owner_approved", 1}})
    {
        CClan clan;
        clan.readFromJson(Parsed(std::string(R"({"id":"g1","name":"T","owner":{"credential":"a:1"},"membership":")") +
                                 c.membership + "\"}"));
        EXPECT_EQ(clan.getMembership(), c.index) << c.membership;
        EXPECT_TRUE(clan.isValid());
    }
    CClan clan;
    clan.readFromJson(Parsed(R"({"id":"g1","name":"T","owner":{"credential":"a:1"},"_logo":"12","_color1":3})"));
    const uint64_t filled = clan.getFillTime();
    EXPECT_EQ(clan.getLogo(), 12);
    EXPECT_EQ(clan.getColor1(), 0);
    // An owner without a credential makes the clan invalid, and the fill time still tells of the
    // last good read.
    clan.readFromJson(Parsed(R"({"id":"g1","name":"T","owner":{}})"));
    EXPECT_FALSE(clan.isValid());
    EXPECT_EQ(clan.getFillTime(), filled);
    EXPECT_FALSE(clan.getMember(-1));
    EXPECT_FALSE(clan.getMember(0));
    clan.getMembers().push_back(boost::shared_ptr<CClanMember>(new CClanMember));
    // The members count only once they have been loaded since the last group read.
    EXPECT_FALSE(clan.findMyMember(""));

    CWallPost post;
    post.readFromJson(
        Parsed(R"({"id":"p1","actor":{"credential":"a:1"},"text":"hi","creation":"2013-06-20 18:00:00"})"));
    EXPECT_EQ(post.getCredential(), "a:1");
    // The post carries no name for its author, so the actor stays empty until a profile supplies
    // one.
    EXPECT_EQ(post.getActor(), "");
    EXPECT_EQ(post.getCreation().size(), 19u);

    CClanInvitation other;
    other.readFromJson(
        Parsed(R"({"id":"r1","game":"9999","group":{"id":"g1","name":"T","owner":{"credential":"a:1"}}})"));
    EXPECT_FALSE(other.isValid());
    EXPECT_EQ(other.getRequestId(), "");
}

class ClanTest : public OnlineTest
{
protected:
    ClanTest()
    {
        // The reports are global and outlive a fixture, so those of an earlier test are cleared
        // before the listener is set.
        g_reports.clear();
        Clans().setListener(&Report, nullptr);
    }

    static CClanManager& Clans() { return CClanManager::GetInstance(); }

    /// Logged in with no stored profile: the clans start, with the listing of invitations.
    void Connect()
    {
        // The clans are initialized once the profile request is answered, even with not found, and
        // then ask for the invitations, so the answers must come in this order. The reports are
        // cleared last so that a test can compare the whole list.
        LogIn();
        ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, OnlineResult::kNotFound));
        Frame();
        ASSERT_TRUE(Clans().isInitialized());
        ASSERT_TRUE(client->Finish(OnlineOp::kListRequests, Reply()));
        Frame();
        Clans().setActive();
        g_reports.clear();
    }

    /// Answers the oldest request of the operation.
    void Answer(int32_t opCode, const std::vector<Json::Value>& elements, int32_t result = OnlineResult::kSuccess)
    {
        OnlineReply reply = Reply(result);
        reply.responses = elements;
        ASSERT_TRUE(client->Finish(opCode, reply)) << opCode;
        // The frame lets the manager take in the reply, so a follow-up request is already pending
        // when this returns. A failed ASSERT above leaves only this helper, not the calling test.
        Frame();
    }

    Json::Value ClanInfo() { return cvwebtools::json::Member(GetCurrentProfile().profile, "_clan_info"); }

    /// The player's own clan with a second member, both loaded.
    void CreateTeam()
    {
        // The group reply lists credentials only. The members count as loaded after the profile
        // reply, which rates the player 1300 and the other member 1400.
        Clans().createClan("Team", 0, 7, 1, 4, nullptr, nullptr);
        Answer(OnlineOp::kCreateGroup, {Parsed(Group("g1", "anonymous:u1", {"anonymous:u1", "anonymous:b"}))});
        Answer(OnlineOp::kReadProfiles, {Member("anonymous:u1", 1300), Member("anonymous:b", 1400)});
    }
};

TEST_F(ClanTest, ACreatedTeamIsThePlayersAndHisToOwn)
{
    Connect();
    Clans().createClan("", 0, 7, 1, 4, nullptr, nullptr);
    EXPECT_EQ(client->PendingCount(OnlineOp::kCreateGroup), 0u);
    Clans().createClan("Team", 2, 7, 1, 4, nullptr, nullptr);
    const Json::Value sent = client->PendingParams(OnlineOp::kCreateGroup);
    EXPECT_EQ(sent["name"].asString(), "Team");
    EXPECT_EQ(sent["category"].asString(), "clan");
    // The JSON types matter besides the values: the limit must be unsigned and the membership
    // signed, while the logo and colours, passed as numbers, travel as text.
    EXPECT_EQ(sent["member_limit"].type(), Json::uintValue);
    EXPECT_EQ(sent["membership"].type(), Json::intValue);
    EXPECT_EQ(sent["fields"]["_logo"].asString(), "7");
    EXPECT_EQ(sent["fields"]["_color2"].asString(), "4");
    // One creation at a time.
    Clans().createClan("Team", 2, 7, 1, 4, nullptr, nullptr);
    EXPECT_EQ(client->PendingCount(OnlineOp::kCreateGroup), 1u);

    Answer(OnlineOp::kCreateGroup, {Parsed(Group("g1", "anonymous:u1", {"anonymous:u1"}))});
    EXPECT_TRUE(Clans().hasMyClan());
    EXPECT_TRUE(Clans().isMyClanOwner());
    EXPECT_EQ(ClanInfo()["_clan_id"].asString(), "g1");
    EXPECT_TRUE(ClanInfo()["_is_owned"].asBool());
    EXPECT_EQ(g_reports, std::vector<std::string>{"10001 0"});
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadProfiles)["credentials"].asString(), "anonymous:u1");
}

TEST_F(ClanTest, AJoinWaitsForTheClansDataThenMakesThePlayerAMember)
{
    Connect();
    Clans().joinClan("g7", nullptr, nullptr);
    // The first call sends no join, only a read of the unknown group. The join is checked after a
    // second call, once the group and its member's profile are in.
    EXPECT_EQ(client->PendingCount(OnlineOp::kAddGroupMember), 0u);
    EXPECT_EQ(client->PendingParams(OnlineOp::kGetGroup)["group_id"].asString(), "g7");
    Answer(OnlineOp::kGetGroup, {Parsed(Group("g7", "anonymous:b", {"anonymous:b"}))});
    Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400)});

    Clans().joinClan("g7", nullptr, nullptr);
    const Json::Value join = client->PendingParams(OnlineOp::kAddGroupMember);
    EXPECT_EQ(join["credential"].asString(), "me");
    Answer(OnlineOp::kAddGroupMember, {});
    EXPECT_TRUE(Clans().hasMyClan());
    EXPECT_FALSE(Clans().isMyClanOwner());
    EXPECT_EQ(ClanInfo()["_clan_id"].asString(), "g7");
    EXPECT_EQ(g_reports.back(), "10008 0");
}

TEST_F(ClanTest, AnOwnerLeavesByHandingTheTeamToTheBestMember)
{
    Connect();
    CreateTeam();
    ASSERT_TRUE(Clans().getMyClan()->areMembersLoaded());
    // Leaving as owner takes two requests: an update that hands the team to anonymous:b, rated
    // 1400, and after its success the removal of the player.
    Clans().leaveClan(nullptr, nullptr);
    const Json::Value update = client->PendingParams(OnlineOp::kUpdateGroup);
    EXPECT_EQ(update["fields"]["owner"].asString(), "anonymous:b");
    EXPECT_EQ(update["name"].asString(), "Team");

    // A hand-over that fails lets the player try again.
    Answer(OnlineOp::kUpdateGroup, {}, 403);
    EXPECT_TRUE(Clans().hasMyClan());
    Clans().leaveClan(nullptr, nullptr);
    ASSERT_EQ(client->PendingCount(OnlineOp::kUpdateGroup), 1u);
    Answer(OnlineOp::kUpdateGroup, {Parsed(Group("g1", "anonymous:b", {"anonymous:b", "anonymous:u1"}))});
    const Json::Value leave = client->PendingParams(OnlineOp::kRemoveGroupMember);
    EXPECT_EQ(leave["credential"].asString(), "me");
    // The clan is held before the removal is answered, so the same object can be examined after
    // the player has left it. The lambda reads its member list anew at each call.
    const boost::shared_ptr<CClan> left = Clans().getClan("g1", 0);
    const auto listed = [&left](const char* credential) {
        return std::ranges::any_of(left->getMembers(),
                                   [&](const auto& member) { return member->getCredential() == credential; });
    };
    ASSERT_TRUE(listed("anonymous:u1"));
    Answer(OnlineOp::kRemoveGroupMember, {});
    EXPECT_FALSE(Clans().hasMyClan());
    EXPECT_EQ(ClanInfo()["_clan_id"].asString(), "");
    // The team as its screens show it, before it is read again: without him, so that he may ask to join.
    EXPECT_FALSE(listed("anonymous:u1"));
    EXPECT_TRUE(listed("anonymous:b"));
}

TEST_F(ClanTest, AnEmptyProfileReplyDoesNotTakeThePlayerOutOfHisTeam)
{
    Connect();
    CreateTeam();
    Clans().requestClanDetails("g1", nullptr, nullptr);
    // Details take two steps, the member list and then the profiles. This list names the player,
    // so an empty profile reply must not be taken as his removal.
    Answer(OnlineOp::kListGroupMembers,
           {Parsed(R"({"credential":"anonymous:u1"})"), Parsed(R"({"credential":"anonymous:b"})")});
    Answer(OnlineOp::kReadProfiles, {});
    EXPECT_TRUE(Clans().hasMyClan());
    EXPECT_FALSE(Clans().isRemovedFromClan());

    // A member list without him does.
    Clans().requestClanDetails("g1", nullptr, nullptr);
    Answer(OnlineOp::kListGroupMembers, {Parsed(R"({"credential":"anonymous:b"})")});
    Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400)});
    EXPECT_FALSE(Clans().hasMyClan());
    EXPECT_TRUE(Clans().isRemovedFromClan());
}

TEST_F(ClanTest, AnOwnerWhoseMembersHaveNotArrivedCannotLeaveYet)
{
    Connect();
    Clans().createClan("Team", 0, 7, 1, 4, nullptr, nullptr);
    Answer(OnlineOp::kCreateGroup, {Parsed(Group("g1", "anonymous:u1", {"anonymous:u1", "anonymous:b"}))});
    // The profile request is still unanswered, so the members are not loaded. Forcing the list to
    // two entries shows that its size alone is no proof of loading; slots added by resize hold
    // null pointers.
    Clans().getMyClan()->getMembers().resize(2);
    Clans().leaveClan(nullptr, nullptr);
    EXPECT_EQ(g_reports.back(), "10010 -765432");
    EXPECT_EQ(client->PendingCount(OnlineOp::kRemoveGroupMember), 0u);
}

TEST_F(ClanTest, SearchesFindPendingRequestsByTypeClanAndParameters)
{
    Connect();
    EXPECT_TRUE(Clans().findRunningRequests(0, "", Json::Value(Json::objectValue)).empty());
    Clans().createClan("Team", 0, 7, 1, 4, nullptr, nullptr);
    // Only the creation is pending, yet it is found under the group read's type, since types match
    // by shared bits and not by equality.
    EXPECT_EQ(Clans().findRunningRequests(CLAN_REQUEST_GET_GROUP, "", Json::Value(Json::objectValue)).size(), 1u);
    // A group read shares the creation's bit, so it waits for the creation.
    Clans().requestClanInfo("g2", nullptr, nullptr);
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetGroup), 0u);
    // The type stage picks the creation; the clan stage asks for g3, selects nothing and leaves it standing.
    EXPECT_EQ(Clans().findRunningRequests(CLAN_REQUEST_GET_GROUP, "g3", Json::Value(Json::objectValue)).size(), 1u);
    EXPECT_EQ(Clans().findRunningRequests(1, "", Json::Value(Json::objectValue)).size(), Clans().getRequests().size());
    // No request has this parameter, so this stage selects nothing and, like the clan stage,
    // leaves the earlier choice of one. The non-const operator[] of Json::Value inserts a missing
    // key, so a lookup through it would leave "credential" behind in a request.
    const Json::Value absent = Parsed(R"({"credential":"x"})");
    EXPECT_EQ(Clans().findRunningRequests(CLAN_REQUEST_GET_GROUP, "", absent).size(), 1u);
    // A search looks up parameters and leaves every request's own as it was.
    for (const auto& request : Clans().getRequests())
        EXPECT_FALSE(request->params.isMember("credential"));
}

TEST_F(ClanTest, AWatchedWallIsReadWithItsAuthorsNames)
{
    Connect();
    CreateTeam();
    Clans().watchWall("g1", true, nullptr, nullptr);
    Frame();
    const Json::Value read = client->PendingParams(OnlineOp::kGetWall);
    EXPECT_EQ(read["object_type"].asInt(), 1);
    Answer(
        OnlineOp::kGetWall,
        {Parsed(R"({"id":"p1","actor":{"credential":"anonymous:b"},"text":"hi","creation":"2013-06-20 18:00:00"})")});
    // The post gives only the author's credential, so a profile read follows, and its display name
    // becomes the actor.
    EXPECT_EQ(client->PendingParams(OnlineOp::kReadProfiles)["credentials"].asString(), "anonymous:b");
    Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400)});
    const auto& wall = Clans().getMyClan()->getWallPosts();
    ASSERT_EQ(wall.size(), 1u);
    EXPECT_EQ(wall[0]->getActor(), "N anonymous:b");
    EXPECT_EQ(wall[0]->getText(), "hi");

    Clans().postOnWall("hello", "g1", nullptr, nullptr);
    EXPECT_EQ(client->PendingParams(OnlineOp::kPostOnWall)["language"].asString(), "en");
    Answer(OnlineOp::kPostOnWall, {});
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetWall), 1u);
}

TEST_F(ClanTest, AMissingOwnClanIsForgotten)
{
    // Connect is not used here because it answers the profile request with not found; this player
    // needs a stored profile that names clan g9.
    LogIn();
    OnlineReply profile = Reply();
    profile.responses.push_back(Parsed(R"({"_clan_info":{"_clan_id":"g9","_is_owned":true}})"));
    ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, profile));
    Frame();
    ASSERT_TRUE(Clans().isMyClanRequested());
    EXPECT_EQ(client->PendingParams(OnlineOp::kGetGroup)["group_id"].asString(), "g9");
    Clans().requestMyClan("other");
    // The count stays 1: while g9 is being read, asking for another own clan sends nothing.
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetGroup), 1u);
    Answer(OnlineOp::kGetGroup, {}, OnlineResult::kNotFound);
    EXPECT_FALSE(Clans().hasMyClan());
    EXPECT_FALSE(Clans().isMyClanRequested());
}
