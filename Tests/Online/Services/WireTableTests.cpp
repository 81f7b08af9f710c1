#include "ServicesTest.h"

#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/services/ServiceFrontEnd.h"

#include "cvwebtools/Json.h"

#include <cstdlib>

namespace
{

namespace json = cvwebtools::json;
using Keys = std::vector<std::string>;

/// One operation as the wire tables give it: the call's parameters (for both forms; "accountType" 16 is added), and
/// the method, the escaped path and the "name:type" of each key, in the order sent, that the service must log.
struct CallCase
{
    int32_t opcode;
    const char* params;
    const char* method;
    const char* path;
    Keys keys;
};

constexpr const char* T = "access_token:string";

// clang-format off
const CallCase kCases[] = {
    // Storage
    {1001, R"({"key":"k1","data":"v","credential":"me","visibility":1})", "POST", "/data/me/k1", {T, "data:string", "visibility:string"}},
    {1002, R"({"key":"k1","credential":"me"})", "GET", "/data/me/k1", {T}},
    {1003, R"({"key":"k1","credential":"me"})", "GET", "/data/me/k1", {T}},
    {1004, R"({"key":"gone"})", "POST", "/data/me/gone/delete", {T}},
    {1005, R"({"key":"k2","data":"v","credential":"me","e-tag":"","visibility":0})", "POST", "/data/me/k2", {T, "data:string", "visibility:string"}},
    {1006, R"({"key":"k1","credential":"me","e-tag":"\"x\""})", "GET", "/data/me/k1", {T}},
    {1007, R"({"object":"{\"level\":2}","credential":"me","visibility":3})", "POST", "/profiles/me/myprofile", {T, "object:object"}},
    {1008, R"({"credential":"me","include_fields":""})", "GET", "/profiles/me/myprofile", {T}},
    {1014, R"({"visibility":"{\"*\":\"public\"}"})", "POST", "/profiles/me/myprofile/visibility", {T, "visibility:object"}},
    {1015, R"({})", "GET", "/profiles/me/myprofile/visibility", {T}},
    {1016, R"({"credentials":"cvlive:nobody","include_fields":"level"})", "GET", "/profiles", {T, "credentials:string", "include_fields:string"}},
    {1009, R"({})", "POST", "/profiles/me/myprofile/delete", {T}},
    // Leaderboards
    {2007, R"({"sort":false,"name":"global","score":120,"display_name":"A"})", "POST", "/leaderboards/desc/global/me", {T, "score:int", "display_name:string"}},
    {2001, R"({"sort":false,"name":"global","limit":10,"offset":1})", "GET", "/leaderboards/desc/global", {T, "offset:int", "limit:int"}},
    {2002, R"({"sort":true,"name":"global","entry_name":"e","limit":2})", "GET", "/leaderboards/asc/global/e", {T, "limit:int"}},
    {2003, R"({"sort":false,"name":"global","limit":2,"entry_id":"me"})", "GET", "/leaderboards/desc/global/me", {T, "limit:int"}},
    {2005, R"({"sort":false,"name":"global","limit":2,"offset":0})", "GET", "/leaderboards/desc/global/me/friends", {T, "offset:int", "limit:int"}},
    // Authentication
    {2502, R"({"scope":"auth","serviceName":"auth"})", "POST", "/authorize", {"client_id:string", "username:string", "password:string", "grant_type:string", "scope:string", "device_id:string"}},
    {2503, R"({"scope":"auth"})", "POST", "/authorize", {"client_id:string", "username:string", "password:string", "grant_type:string", "scope:string", "device_id:string", "access_token_only:string"}},
    {2509, R"({"model":"Desktop","carrier":"N/A","country":"CA","language":"en"})", "POST", "/devices/mydevice", {T, "model:string", "carrier:string", "country:string", "language:string"}},
    {2511, R"({"username":"carol","password":"pw","contact_address":"c@example.com","language":"en","credential_type":6})", "POST", "/cvlive:carol", {"password:string", "contact_address:string", "language:string"}},
    {2508, R"({"username":"carol","password":"pw","credential_type":6})", "POST", "/cvlive:carol/authenticate", {"password:string", "client_id:string"}},
    {2512, R"({"username":"carol"})", "POST", "/cvlive:carol/password", {}},
    {2513, R"({"username":"alice2","password":"pw2","if_exists":"relink","credential_type":6,"credentialsToLinkTo":16})", "POST", "/users/me/credentials", {"credential:string", "password:string", T, "if_exists:string"}},
    {2515, R"({"username":"carol","scope":"storage","credential_type":6,"credentialsToLinkTo":16,"scopes":"storage"})", "POST", "/me/permissions", {"username:string", T, "credential_type:string", "scope:string"}},
    {2514, R"({"account_type":16,"credential_type":6,"credential_username":"alice2"})", "POST", "/users/me/credentials/cvlive:alice2/unlink", {"credential:string", T}},
    {2519, R"({"alias":"unused"})", "POST", "/games/mygame/alias", {T}},
    {2520, R"({"alias":"nobody"})", "GET", "/games/mygame/alias/nobody", {T}},
    {2522, R"({"type":"mail","recipient":"parent@example.com"})", "POST", "/users/me/approvals/mail/request", {T, "recipient:string"}},
    {2521, R"({"type":"mail"})", "GET", "/users/me/approvals/mail/set", {T, "granted:string"}},
    {2516, R"({"access_token":"t","nonce":"n"})", "POST", "/encrypt_token", {T, "nonce:string"}},
    // Messages
    {3501, R"({"endpoint":"device-1","transport":1})", "POST", "/transports/apns/endpoints/device-1", {T}},
    {3511, R"({"transport":1})", "GET", "/transports/apns/endpoints", {T}},
    {3502, R"({"transport":1})", "POST", "/transports/apns/endpoints/delete", {T}},
    {3503, R"({"transport":2,"username":"carol","credential_type":6,"payload":"{\"type\":\"gift\"}"})", "POST", "/messages/inbox/cvlive:carol", {T, "payload:string"}},
    {3504, R"({"credentials":["cvlive:carol"],"payload":"hi"})", "POST", "/messages/inbox/multicast", {T, "credentials:array", "payload:string"}},
    {3505, R"({"transport":2,"delete":false})", "GET", "/messages/inbox/me", {T}},
    {3506, R"({"transport":2,"msgid":"1"})", "GET", "/messages/inbox/me/1", {T}},
    {3507, R"({"transport":2,"msgid":"1"})", "DELETE", "/messages/inbox/me/1", {T}},
    {3508, R"({"transport":2,"msgids":"1,2"})", "DELETE", "/messages/inbox/me", {T, "msgids:string"}},
    {3509, R"({"name":"news","unsubscribe":false})", "POST", "/lists/news/me", {T}},
    {3510, R"({})", "GET", "/lists/me", {T}},
    // Social graph
    {4001, R"({"connection_type":0,"target_credential":"cvlive:carol"})", "POST", "/accounts/me/connections/friend", {T, "target_credential:string"}},
    {4003, R"({"connection_type":0,"target_credential":"cvlive:carol"})", "GET", "/accounts/me/connections/friend/cvlive%3Acarol", {T}},
    {4006, R"({"connection_type":0,"game":"speedhall","limit":5})", "GET", "/accounts/me/connections/friend", {T, "limit:uint", "game:string"}},
    {4007, R"({"request_type":0,"limit":5})", "GET", "/accounts/me/requests/connection_approval", {T, "limit:uint"}},
    {4008, R"({})", "GET", "/accounts/me/requests/sent", {T}},
    {4013, R"({"username":"Alice","language":"en","country":"ca"})", "POST", "/accounts/me", {T, "name:string", "language:string", "country:string"}},
    {4014, R"({"credential":"cvlive:carol"})", "GET", "/accounts/cvlive%3Acarol", {T}},
    {4015, R"({"status_line":"racing"})", "POST", "/accounts/me/status_line", {T, "status_line:string"}},
    {4002, R"({"connection_type":0,"target_credential":"cvlive:carol"})", "POST", "/accounts/me/connections/friend/cvlive%3Acarol/delete", {T}},
    {4010, R"({"request_id":"999"})", "POST", "/accounts/me/requests/999/accept", {T}},
    {4016, R"({"name":"Team A","category":"clan","description":"d","member_limit":30,"membership":0})", "POST", "/groups", {T, "name:string", "category:string", "description:string", "member_limit:uint", "membership:string"}},
    {4020, R"({"keywords":"Team","limit":5})", "GET", "/groups", {T, "keywords:string", "limit:uint"}},
    {4019, R"({"group_id":"404"})", "GET", "/groups/404", {T}},
    {4025, R"({"group_id":"404","limit":5})", "GET", "/groups/404/members", {T, "limit:uint"}},
    {4022, R"({"group_id":"404","credential":"me"})", "POST", "/groups/404/members", {T, "credential:string"}},
    {4021, R"({"group_id":"404","credential":"me"})", "GET", "/groups/404/members/me", {T}},
    {4023, R"({"group_id":"404","credential":"me"})", "POST", "/groups/404/members/me/delete", {T}},
    {4018, R"({"group_id":"404"})", "POST", "/groups/404/delete", {T}},
    {4026, R"({"name":"Cup","description":"d","category":"race","start_date":"2026-01-01 00:00:00","end_date":"2026-02-01 00:00:00"})", "POST", "/events", {T, "name:string", "category:string", "description:string", "start_date:string", "end_date:string"}},
    {4030, R"({"category":"race","limit":5})", "GET", "/events", {T, "category:string", "limit:uint"}},
    {4029, R"({"eventId":"404"})", "GET", "/events/404", {T}},
    {4028, R"({"event_id":"404"})", "POST", "/events/404/delete", {T}},
    {4034, R"({"object_type":0,"object_id":"me","text":"hello","language":"en"})", "POST", "/accounts/me/wall", {T, "text:string", "language:string"}},
    {4035, R"({"object_type":0,"object_id":"me"})", "GET", "/accounts/me/wall", {T}},
    {4036, R"({"credential":"me"})", "GET", "/accounts/me/feed", {T}},
    {4038, R"({"credential":"me","game":"speedhall"})", "GET", "/accounts/me/trophies", {T, "game:string"}},
    // Assets and coupons
    {4501, R"({"asset_name":"missing.bin"})", "GET", "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/missing.bin", {}},
    {4509, R"({"asset_name":"missing.bin"})", "HEAD", "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/missing.bin", {}},
    {4504, R"({"asset_name":"missing.bin"})", "GET", "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/missing.bin/metadata/hash", {}},
    {4505, R"({"asset_name":"missing.bin"})", "GET", "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/missing.bin/metadata/size", {}},
    {4508, R"({"asset_name":"missing.bin"})", "GET", "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/missing.bin/url", {}},
    {4507, R"({"coupon_code":"NOPE"})", "GET", "/coupons/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/NOPE", {}},
    // Lobby rooms
    {5501, R"({})", "GET", "/rooms/2002%3A20020%3A1.0.0v%3Aios%3Aappstore", {}},
    {5502, R"({"filters":"mode=duel","create_command":"max_players=2","name":"r1"})", "POST", "/rooms/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/quick_join", {T, "filters:string", "create_command:string", "name:string"}},
    {5503, R"({"automatcher":"duel","timeout":5,"filter":"mode=duel","user":"u","isolated":"true"})", "POST", "/rooms/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/automatch/duel", {T, "timeout:uint", "filter:string", "user:string", "isolated:string"}},
};

/// Queued parameter-form calls as the worker finds them: the arguments under the keys of the queued call, another
/// account as its credential type and user name.
const CallCase kQueuedCases[] = {
    // Storage
    {1001, R"({"key":"q1","data":"v","forCredentials":16,"forUsername":"me","visibility":1})", "POST", "/data/me/q1", {T, "data:string", "visibility:string"}},
    {1005, R"({"key":"q2","Etag":"","data":"v","forCredentials":16,"forUsername":"","visibility":0})", "POST", "/data/me/q2", {T, "data:string", "visibility:string"}},
    {1006, R"({"key":"q1","Etag":"\"x\"","forCredentials":16,"forUsername":"me"})", "GET", "/data/me/q1", {T}},
    {1007, R"({"profile":{"level":2},"visibility":3,"forCredential":"me","selector":"","operation":""})", "POST", "/profiles/me/myprofile", {T, "object:object"}},
    {1008, R"({"forCredential":"me","include_fields":"","selector":""})", "GET", "/profiles/me/myprofile", {T}},
    {1014, R"({"visibility":{"*":"public"}})", "POST", "/profiles/me/myprofile/visibility", {T, "visibility:object"}},
    // Leaderboards
    {2001, R"({"leaderboard_name":"global","isAscendent":false,"limit":10,"offset":1})", "GET", "/leaderboards/desc/global", {T, "offset:int", "limit:int"}},
    {2007, R"({"leaderboard_name":"global","isAscendent":false,"score":120,"display_name":"A"})", "POST", "/leaderboards/desc/global/me", {T, "score:int", "display_name:string"}},
    // Authentication
    {2516, R"({"token":"t","nonce":"n"})", "POST", "/encrypt_token", {T, "nonce:string"}},
    // Messages
    {3503, R"({"transport":2,"receiver_username":"carol","receiver_credential_type":6,"payload":"hi","alert_dovrel":"True"})", "POST", "/messages/inbox/cvlive:carol", {T, "alert_dovrel:string", "payload:string"}},
    {3505, R"({"forTransport":2,"deleteAfterRetrieval":true})", "GET", "/messages/inbox/me", {T, "delete:string"}},
    {3509, R"({"listName":"news","unsubscribe":true})", "POST", "/lists/news/me/unsubscribe", {T}},
    // Assets
    {4501, R"({"asset_name":"missing.bin","fromOffset":0,"toOffset":99})", "GET", "/assets/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/missing.bin", {}},
    // Lobby rooms
    {5502, R"({"filters":"mode=duel","create_command":"max_players=2","username":"r1","isHttpRoom":true})", "POST", "/rooms/2002%3A20020%3A1.0.0v%3Aios%3Aappstore/quick_join", {T, "filters:string", "create_command:string", "name:string", "http_room:string"}},
    // Social graph
    {4003, R"({"connection_type":0,"targetAccountType":6,"targetUsername":"carol"})", "GET", "/accounts/me/connections/friend/cvlive%3Acarol", {T}},
    {4006, R"({"connection_type":0,"game_name":"speedhall","limit":5})", "GET", "/accounts/me/connections/friend", {T, "limit:uint", "game:string"}},
    {4013, R"({"username":"Alice","lang":"en","country":"ca"})", "POST", "/accounts/me", {T, "name:string", "language:string", "country:string"}},
    {4014, R"({"targetAccountType":6,"targetUsername":"carol"})", "GET", "/accounts/cvlive%3Acarol", {T}},
    {4015, R"({"statusLine":"racing"})", "POST", "/accounts/me/status_line", {T, "status_line:string"}},
    {4016, R"({"group_name":"Team Q","group_category":"clan","group_description":"d","member_limit":30,"membership":2})", "POST", "/groups", {T, "name:string", "category:string", "description:string", "member_limit:uint", "membership:string"}},
    {4020, R"({"group_category":"clan","keywords":"Team","limit":5})", "GET", "/groups", {T, "category:string", "keywords:string", "limit:uint"}},
    {4022, R"({"group_id":"404"})", "POST", "/groups/404/members", {T, "credential:string"}},
    {4023, R"({"group_id":"404"})", "POST", "/groups/404/members/me/delete", {T}},
    {4021, R"({"group_id":"404","targetAccountType":6,"targetUsername":"carol"})", "GET", "/groups/404/members/cvlive%3Acarol", {T}},
    {4030, R"({"event_category":"race","limit":5})", "GET", "/events", {T, "category:string", "limit:uint"}},
    {4028, R"({"eventId":"404"})", "POST", "/events/404/delete", {T}},
    {4036, R"({"targetAccountType":6,"targetUsername":"me"})", "GET", "/accounts/me/feed", {T}},
    {4036, R"({"targetAccountType":6,"targetUsername":""})", "GET", "/accounts/me/feed", {T}},
    {4038, R"({"targetAccountType":6,"targetUsername":"","game":"speedhall"})", "GET", "/accounts/cvlive%3A/trophies", {T, "game:string"}},
};
// clang-format on

/// The types that the Parts give a key on the wire: a text, a number of either sign, or a JSON document.
std::string WireType(const std::string& serviceKind)
{
    if (serviceKind == "bytes" || serviceKind == "const")
        return "string";
    return serviceKind;
}

Keys LoggedKeys(const test::LoggedRequest& request)
{
    Keys keys;
    for (const std::vector<test::LoggedKey>* list : {&request.query, &request.body})
    {
        for (const test::LoggedKey& key : *list)
            keys.push_back(key.name + ":" + WireType(key.type));
    }
    return keys;
}

/// The request form's parameters of a case: its JSON, with "uint" ranks and counts as unsigned numbers.
Json::Value ParamsOf(const CallCase& call)
{
    Json::Value params;
    EXPECT_TRUE(json::Parse(call.params, params)) << call.params;
    for (const char* name : {"limit", "offset", "member_limit", "timeout", "fill", "num", "length", "uses"})
    {
        if (params.isMember(name) && call.opcode >= 4000 && call.opcode < 5600 &&
            !(call.opcode > 2000 && call.opcode < 2100))
            params[name] = static_cast<Json::UInt>(json::AsUInt(params[name]));
    }
    params["accountType"] = test::kDevice;
    if (call.opcode == 2512)
        params["accountType"] = 6;
    return params;
}

class WireTableTest : public test::ServicesTest
{
protected:
    nimbar::ServiceFrontEnd& FrontOf(int32_t opcode)
    {
        return Front<nimbar::ServiceFrontEnd>(nimbar::OpCodeToServiceIndex(opcode));
    }

    int32_t RunRequestForm(const CallCase& call)
    {
        nimbar::NimbarRequest request;
        const Json::Value params = ParamsOf(call);
        for (const std::string& name : json::MemberNames(params))
            request[name] = params[name];
        request.SetOpCode(call.opcode);
        return FrontOf(call.opcode).RunRequest(request);
    }

    int32_t RunParameterForm(const CallCase& call)
    {
        nimbar::AsyncRequestImpl operation(call.opcode, nullptr, nullptr);
        operation.params = ParamsOf(call);
        std::vector<nimbar::BaseJSONServiceResponse> list;
        std::string text;
        char* data = nullptr;
        int32_t size = 0;
        operation.list = &list;
        const nimbar::CallRow* row = FrontOf(call.opcode).FindCall(call.opcode);
        const nimbar::CallReply reply = row != nullptr && row->paramReply != nimbar::CallReply::Same ? row->paramReply
                                        : row != nullptr                                             ? row->reply
                                                         : nimbar::CallReply::Text;
        if (reply == nimbar::CallReply::Data)
        {
            operation.output = &data;
            operation.secondOutput = &size;
        }
        else
            operation.output = &text;
        const int32_t code = FrontOf(call.opcode).RunQueued(operation);
        std::free(data);
        return code;
    }

    /// Runs one form of a case and compares the last service request with the case; the service must not have
    /// refused its shape (400).
    void Check(const CallCase& call, const char* form, bool request)
    {
        if (call.opcode == nimbar::kOpAuthorize)
            nimbar::Nimbar::Logout();  // so that the authorization has a scope to ask for
        const size_t start = Logged();
        const int32_t code = request ? RunRequestForm(call) : RunParameterForm(call);
        std::vector<test::LoggedRequest> sent = ServiceRequestsSince(start);
        if (call.opcode != 2502 && call.opcode != 2503)
            std::erase_if(sent, [](const test::LoggedRequest& r) { return r.path == "/authorize"; });
        ASSERT_FALSE(sent.empty()) << call.opcode << " " << form << " sent nothing, result " << code;
        const test::LoggedRequest& last = sent.back();
        EXPECT_EQ(last.method, call.method) << call.opcode << " " << form;
        EXPECT_EQ(last.path, call.path) << call.opcode << " " << form;
        EXPECT_EQ(LoggedKeys(last), call.keys) << call.opcode << " " << form;
        EXPECT_NE(last.status, 400) << call.opcode << " " << form << ": " << last.error;
        EXPECT_EQ(code, last.status == 200 ? 0 : last.status) << call.opcode << " " << form;
    }
};

TEST_F(WireTableTest, SendsEveryOperationInBothFormsAsTheWireTablesSay)
{
    for (const CallCase& call : kCases)
    {
        const nimbar::CallRow* row = FrontOf(call.opcode).FindCall(call.opcode);
        ASSERT_NE(row, nullptr) << call.opcode;
        if (row->requestForm)
            Check(call, "request form", true);
        // A parameter form that sends the token its caller gives (GetData) has a test of its own.
        if (row->parameterForm && !row->givenToken)
            Check(call, "parameter form", false);
    }
}

TEST_F(WireTableTest, RunsQueuedCallsFromTheKeysOfTheirRecords)
{
    for (const CallCase& call : kQueuedCases)
        Check(call, "queued call", false);
}

TEST_F(WireTableTest, ReportsTheStatusOfARequestThatTheServiceRefuses)
{
    // A download through the social service's connection of a board with a limit that is no number: the service
    // refuses the shape with 400, and that is the caller's result.
    ASSERT_EQ(Front<nimbar::ServiceFrontEnd>(nimbar::kSlotLeaderboard).StartService(), 0);
    const std::string url = "https://" + Front<nimbar::ServiceFrontEnd>(nimbar::kSlotLeaderboard).GetServiceUrl() +
                            "/leaderboards/desc/global?limit=many";
    nimbar::NimbarRequest request;
    request["URL"] = url;
    request.SetOpCode(nimbar::kOpRetrieveFromUrl);
    const size_t start = Logged();
    EXPECT_EQ(Front<nimbar::ServiceFrontEnd>(nimbar::kSlotSocial).RunRequest(request), 400);
    std::string body;
    EXPECT_EQ(request.GetResponseString(body), 0);
    EXPECT_EQ(body, "400");
    const std::vector<test::LoggedRequest> sent = ServiceRequestsSince(start);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].status, 400);
}

TEST_F(WireTableTest, SendsTheFieldsOfAMessageRecordInTheirOrder)
{
    std::string self;
    ASSERT_EQ(nimbar::Nimbar::GetInstance()->GetCredentialDetails(test::kDevice, 0, self), 0);
    nimbar::NimbarRequest request;
    request["accountType"] = test::kDevice;
    request["transport"] = 2;
    request["username"] = self;
    request["credential_type"] = test::kDevice;
    auto record = std::make_unique<nimbar::PellinBaseMessage>();
    record->from = "Alice";
    record->body = "a gift";
    record->sound = "chime";
    record->templateName = "gift";
    record->extras = {{"b", "2"}, {"a", ""}};
    request.SetPellinMessage(std::move(record));
    request.SetOpCode(nimbar::kOpSendMessageToUser);
    const size_t start = Logged();
    EXPECT_EQ(Front<nimbar::ServiceFrontEnd>(nimbar::kSlotMessage).RunRequest(request), 0);
    const std::vector<test::LoggedRequest> sent = ServiceRequestsSince(start);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(LoggedKeys(sent.back()),
              (Keys{T, "from:string", "body:string", "sound:string", "template:string", "b:string"}));
}

}  // namespace
