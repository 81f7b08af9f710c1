#include "nimbar/assets/Corla.h"
#include "nimbar/services/ServiceRows.h"
#include "nimbar/social/Tarrow.h"

#include "cvwebtools/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using nimbar::HttpMethod;

constexpr HttpMethod GET = HttpMethod::Get;
constexpr HttpMethod POST = HttpMethod::Post;
constexpr HttpMethod DELETE = HttpMethod::Delete;
constexpr HttpMethod HEAD = HttpMethod::Head;

Json::Value Args(const char* text)
{
    Json::Value args;
    EXPECT_TRUE(cvwebtools::json::Parse(text, args)) << text;
    return args;
}

/// One request as the wire tables give it: the path after the host and the query or body, byte for byte.
struct WireCase
{
    int opcode;
    const char* args;
    HttpMethod method;
    const char* path;
    const char* data;
    std::map<std::string, std::string> headers = {};
};

// Expected texts are written from the wire tables: pieces whose value is empty drop with their separator, values
// are percent-encoded with the unreserved characters kept, the first pair has no "&", numbers follow their rules.
const WireCase kCases[] = {
    {1001, R"({"token":"T","key":"a b/c","credential":"facebook:42","data":"x","visibility":0})", POST,
     "/data/facebook%3A42/a%20b%2Fc", "access_token=T&data=x&visibility=private"},
    {1001, R"({"token":"T","key":"k","credential":"me","visibility":3})", POST, "/data/me/k", "access_token=T"},
    {1001,
     R"({"token":"T","key":"k","data":"d","visibility":1,"e-tag":"\"7\""})",
     POST,
     "/k",
     "access_token=T&data=d&visibility=public",
     {{"If-Match", "\"7\""}}},
    {1002, R"({"token":"","key":"save_data","credential":"me"})", GET, "/data/me/save_data", ""},
    {1004, R"({"token":"T","key":"save_data"})", POST, "/data/me/save_data/delete", "access_token=T"},
    {1007, R"({"token":"T","credential":"me","object":"{}","operation":"merge","visibility":3})", POST,
     "/profiles/me/myprofile", "access_token=T&object=%7B%7D&operation=merge"},
    {1008, R"({"token":"T","credential":"me","selector":"x","include_fields":"a,b"})", GET, "/profiles/me/myprofile/x",
     "access_token=T&include_fields=a%2Cb"},
    {1011, R"({"token":"T","name":"m","limit":20,"fields":{"b":"2","a":""}})", GET, "/profiles/matchers/m/matches",
     "access_token=T&limit=20&a&b=2"},
    {1012, R"({"token":"T","name":"m"})", POST, "/profiles/matcher/m/delete", "access_token=T"},
    {2001, R"({"token":"T","sort":true,"name":"global","offset":0,"limit":10})", GET, "/leaderboards/asc/global",
     "access_token=T&limit=10"},
    {2003, R"({"token":"T","sort":false,"name":"b","entry_id":"me","limit":3})", GET, "/leaderboards/desc/b/me",
     "access_token=T&limit=3"},
    {2004, R"({"token":"T","name":"global"})", POST, "/leaderboards/desc/global/clear", "access_token=T"},
    {2005, R"({"token":"T","sort":1,"name":"b","offset":0,"limit":5})", GET, "/leaderboards/asc/b/me/friends",
     "access_token=T&offset=0&limit=5"},
    {2007,
     R"({"token":"T","name":"b","score":0,"display_name":"A B","expiration_date":"D","fields":{"_clan_id":"c 1","x":""}})",
     POST, "/leaderboards/desc/b/me", "access_token=T&score=0&display_name=A%20B&expiration_date=D&_clan_id=c%201"},
    {2502,
     R"({"client_id":"cid","credential_type":16,"username":"abc=","password":"p","scope":"auth","device_id":"d"})",
     POST, "/authorize",
     "client_id=cid&username=anonymous%3Aabc%3D&password=p&grant_type=password&scope=auth&device_id=d"},
    {2502, R"({"credential_type":0,"username":"u","scope":"a b","for_username":"bob","for_credential_type":6})", POST,
     "/authorize",
     "&username=facebook%3Au&grant_type=password&scope=a%20b&for_username=bob&for_credential_type=cvlive"},
    {2503, R"({"credential_type":16,"username":"u","access_token_only":true})", POST, "/authorize",
     "&username=anonymous%3Au&grant_type=password&access_token_only=1"},
    {2508, R"({"credential_type":16,"username":"abc","password":"p w","client_id":"cid"})", POST,
     "/anonymous:abc/authenticate", "password=p%20w&client_id=cid"},
    {2511, R"({"credential_type":6,"username":"","password":"p"})", POST, "/cvlive", "password=p"},
    {2513, R"({"credential_type":0,"username":"42","password":"p","token":"T","if_exists":"relink"})", POST,
     "/users/me/credentials", "credential=facebook%3A42&password=p&access_token=T&if_exists=relink"},
    {2514, R"({"credential_type":0,"credential_username":"x/../y","token":"T"})", POST,
     "/users/me/credentials/facebook:x%2F..%2Fy/unlink", "credential=facebook%3Ax%2F..%2Fy&access_token=T"},
    {2518, R"({"refresh_token":"R","scope":""})", POST, "/authorize", "grant_type=refresh_token&refresh_token=R"},
    {2520, R"({"token":"T","alias":""})", GET, "/games/mygame/alias", "access_token=T"},
    {2521, R"({"token":"T","type":""})", GET, "/set", "access_token=T&granted=False"},
    {2522, R"({"token":"T","type":"mail","recipient":"a@b"})", POST, "/users/me/approvals/mail/request",
     "access_token=T&recipient=a%40b"},
    {3501, R"({"token":"T","transport":1,"endpoint":""})", POST, "/transports/apns/endpoints", "access_token=T"},
    {3503,
     R"({"token":"T","transport":1,"credential_type":16,"username":"u","delay":30,"alert_dovrel":true,"from":"f","body":"b","fields":{"z":"1","e":""}})",
     POST, "/messages/apns/anonymous:u", "access_token=T&delay=30&alert_dovrel=True&from=f&body=b&z=1"},
    {3503, R"({"token":"T","transport":2,"credential_type":6,"username":"","delay":0,"alert_dovrel":2,"payload":"{}"})",
     POST, "/messages/inbox/cvlive", "access_token=T&payload=%7B%7D"},
    {3504, R"({"token":"T","credentials":"[\"cvlive:b\"]\n"})", POST, "/messages/inbox/multicast",
     "access_token=T&credentials=%5B%22cvlive%3Ab%22%5D%0A"},
    {3505, R"({"token":"T","transport":2,"delete":true})", GET, "/messages/inbox/me", "access_token=T&delete=1"},
    {3506, R"({"token":"T","transport":3,"msgid":""})", GET, "/messages/secured", "access_token=T"},
    {3507, R"({"token":"T","transport":2,"msgid":"m1"})", DELETE, "/messages/inbox/me/m1", "access_token=T"},
    {3508, R"({"token":"T","transport":2,"msgids":"a,b"})", DELETE, "/messages/inbox/me",
     "access_token=T&msgids=a%2Cb"},
    {3509, R"({"token":"T","name":"l x","unsubscribe":true})", POST, "/lists/l%20x/me/unsubscribe", "access_token=T"},
    {3509, R"({"token":"T","name":"l","unsubscribe":false})", POST, "/lists/l/me", "access_token=T"},
    {4001, R"({"token":"T","connection_type":0,"target_credential":"facebook:1","required_approval":"yes"})", POST,
     "/accounts/me/connections/friend", "access_token=T&target_credential=facebook%3A1&required_approval=yes"},
    {4002, R"({"token":"T","connection_type":1,"target_credential":"facebook:1"})", POST,
     "/accounts/me/connections/neighbor/facebook%3A1/delete", "access_token=T"},
    {4006, R"({"token":"T","connection_type":0,"game":"g","limit":0,"offset":0,"online":true})", GET,
     "/accounts/me/connections/friend", "access_token=T&game=g&online=1"},
    {4007, R"({"token":"T","request_type":1,"limit":2})", GET, "/accounts/me/requests/group_invitation",
     "access_token=T&limit=2"},
    {4007, R"({"token":"T","request_type":2,"status":"new"})", GET, "/accounts/me/requests",
     "access_token=T&status=new"},
    {4008, R"({"token":"T","request_type":0})", GET, "/accounts/me/requests/sent",
     "access_token=T&request_type=connection_approval"},
    {4010, R"({"token":"T","request_id":"r/1"})", POST, "/accounts/me/requests/r%2F1/accept", "access_token=T"},
    {4013, R"({"token":"T","country":"ca"})", POST, "/accounts/me", "access_token=T&country=ca"},
    {4014, R"({"token":"T","credential":"facebook:42"})", GET, "/accounts/facebook%3A42", "access_token=T"},
    {4016, R"({"token":"T","name":"n","category":"c","member_limit":0,"membership":2,"fields":{"a":"","b":"x"}})", POST,
     "/groups", "access_token=T&name=n&category=c&membership=private&&b=x"},
    {4017, R"({"token":"T","group_id":"g","name":"n","category":"c","member_limit":30,"group_id_sent":"no"})", POST,
     "/groups/g", "access_token=T&name=n&category=c&member_limit=30"},
    {4021, R"({"token":"T","group_id":"g","credential":"me"})", GET, "/groups/g/members/me", "access_token=T"},
    {4023, R"({"token":"T","group_id":"g","credential":"cvlive:b"})", POST, "/groups/g/members/cvlive%3Ab/delete",
     "access_token=T"},
    {4024, R"({"token":"T","group_id":"g","credential":"me","fields":{"role":"officer"}})", POST,
     "/groups/g/members/me", "access_token=T&role=officer"},
    {4031, R"({"token":"T","eventId":"e","event_type":"t","leaderboard":"l"})", POST, "/events/e/tournament",
     "access_token=T&type=t&leaderboard=l"},
    {4032, R"({"token":"T","event_id":"e","start_rank":0,"end_rank":3,"gifts":"g"})", POST, "/events/e/awards",
     "access_token=T&end_rank=3&gifts=g"},
    {4033, R"({"token":"T","event_id":"e","start_rank":3})", POST, "/events/e/awards/3/delete", "access_token=T"},
    {4034, R"({"token":"T","object_type":1,"object_id":"g1","text":"hi there","language":"en"})", POST,
     "/groups/g1/wall", "access_token=T&text=hi%20there&language=en"},
    {4036, R"({"token":"T","credential":"","connection_type":0})", GET, "/feed", "access_token=T"},
    {4039, R"({"token":"T","object_type":0,"object_id":"o","activity_id":"a"})", POST, "/accounts/o/wall/a/vote",
     "access_token=T"},
    {4501,
     R"({"client_id":"c:id","asset_name":"n","range":"bytes=100-199"})",
     GET,
     "/assets/c%3Aid/n",
     "",
     {{"Range", "bytes=100-199"}}},
    {4501,
     R"({"client_id":"cid","asset_name":"onlineConfig.json","range":"","Etag":"\"e\""})",
     GET,
     "/assets/cid/onlineConfig.json",
     "",
     {{"If-None-Match", "\"e\""}}},
    {4503, R"({"client_id":"cid","asset_name":"a","token":"T","data":"x","override":false,"only_this_client":true})",
     POST, "/assets/cid/a", "access_token=T&data=x&only_this_client=true"},
    {4504, R"({"client_id":"cid","asset_name":"a"})", GET, "/assets/cid/a/metadata/hash", ""},
    {4506, R"({"client_id":"cid","token":"T","data":"d","num":0,"length":8,"uses":1})", POST, "/coupons/cid",
     "access_token=T&data=d&length=8&uses=1"},
    {4509, R"({"client_id":"cid","asset_name":""})", HEAD, "/assets/cid", ""},
    {5501, R"({"client_id":"cid","fields":{"b":"2","a":"1","c":""}})", GET, "/rooms/cid", "a=1&b=2"},
    {5501, R"({"client_id":"cid","fields":{"b":"2","a":""}})", GET, "/rooms/cid", "&b=2"},
    {5502, R"({"client_id":"cid","token":"T","filters":"f","create_command":"c","http_room":true})", POST,
     "/rooms/cid/quick_join", "access_token=T&filters=f&create_command=c&http_room=true"},
    {5503,
     R"({"client_id":"cid","token":"T","automatcher":"m","timeout":5,"filter":"f","user":"u","isolated":"true","fill":0})",
     POST, "/rooms/cid/automatch/m", "access_token=T&timeout=5&filter=f&user=u&isolated=true"},
};

TEST(WireRows, BuildTheRequestsOfTheWireTables)
{
    for (const WireCase& wireCase : kCases)
    {
        const nimbar::WireRow* row = nimbar::FindWireRow(wireCase.opcode);
        ASSERT_NE(row, nullptr) << wireCase.opcode;
        nimbar::WireRequest request;
        ASSERT_EQ(nimbar::BuildWireRequest(*row, "127.0.0.1:9", Args(wireCase.args), request), 0) << wireCase.args;
        EXPECT_EQ(request.opcode, wireCase.opcode) << wireCase.args;
        EXPECT_EQ(request.method, wireCase.method) << wireCase.args;
        EXPECT_EQ(request.url, std::string("https://127.0.0.1:9") + wireCase.path) << wireCase.args;
        EXPECT_EQ(request.data, wireCase.data) << wireCase.args;
        EXPECT_EQ(request.headers, wireCase.headers) << wireCase.args;
        EXPECT_EQ(request.followRedirects, wireCase.opcode != 4509) << wireCase.args;
    }
}

TEST(WireRows, DownloadAnyUrlAsItStands)
{
    nimbar::WireRequest request;
    ASSERT_EQ(
        nimbar::BuildWireRequest(*nimbar::FindWireRow(4040), "h:1", Args(R"({"URL":"https://x.test/y?z=1"})"), request),
        0);
    EXPECT_EQ(request.url, "https://x.test/y?z=1");
    EXPECT_EQ(request.data, "");
    EXPECT_EQ(request.opcode, 0);
}

TEST(WireRows, RefuseKindsOutsideTheirTablesAndEmptyIdentifiers)
{
    const std::pair<int, const char*> kRefused[] = {
        {1001, R"({"key":"k","visibility":4})"},
        {1001, R"({"key":"k","visibility":-1})"},
        {1007, R"({"visibility":"public"})"},
        {3505, R"({"transport":8})"},
        {3503, R"({"transport":-1,"credential_type":16,"username":"u"})"},
        {3503, R"({"transport":1,"credential_type":20,"username":"u"})"},
        {4001, R"({"connection_type":2,"target_credential":"facebook:1"})"},
        {4007, R"({"request_type":3})"},
        {4016, R"({"name":"n","membership":4})"},
        {4034, R"({"object_type":4,"object_id":"o"})"},
        {4002, R"({"connection_type":0,"target_credential":""})"},
        {4018, R"({"group_id":""})"},
        {4023, R"({"group_id":"g","credential":""})"},
        {4023, R"({"credential":"me"})"},
        {4029, R"({"eventId":""})"},
        {4039, R"({"object_type":0,"object_id":"o","activity_id":""})"},
    };
    for (const auto& [opcode, args] : kRefused)
    {
        nimbar::WireRequest request;
        request.url = "untouched";
        EXPECT_EQ(nimbar::BuildWireRequest(*nimbar::FindWireRow(opcode), "h:1", Args(args), request), -22) << args;
        EXPECT_EQ(request.url, "untouched") << args;
    }
}

TEST(WireRows, AskForTheBytesOfARangeAndForTheWholeAssetWithNone)
{
    const std::tuple<int32_t, int32_t, const char*> kRanges[] = {
        {-1, -1, ""},        {0, -1, "bytes=0-"},      {100, 199, "bytes=100-199"},
        {0, 0, "bytes=0-0"}, {200, 100, "bytes=200-"}, {-1, 500, "bytes=-500"},
    };
    for (const auto& [from, to, text] : kRanges)
        EXPECT_EQ(nimbar::Corla::RangeText(from, to), text) << from << " " << to;
}

TEST(WireRows, FindTheMembershipKindNamedInAText)
{
    EXPECT_EQ(nimbar::Tarrow::GetGroupMembershipType("open"), 0);
    EXPECT_EQ(nimbar::Tarrow::GetGroupMembershipType("members: owner_approved"), 1);
    EXPECT_EQ(nimbar::Tarrow::GetGroupMembershipType("private"), 2);
    EXPECT_EQ(nimbar::Tarrow::GetGroupMembershipType("member_approved"), 3);
    EXPECT_EQ(nimbar::Tarrow::GetGroupMembershipType("closed"), 4);
}

}  // namespace
