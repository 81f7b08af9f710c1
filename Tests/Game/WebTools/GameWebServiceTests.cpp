/*
 * Checks the text by which the game names itself to its online service: its ids, the script's
 * address and the request body. The client id joins the game code, product id, version and two
 * fixed fields, and MakeRequest puts it into the request that MakeBody writes out. The product
 * code follows the global device model, which the first test changes and puts back.
 */
#include "App/GameApp.h"
#include "Online/GameIdentification.h"
#include "Online/GameWebService.h"
#include "cvwebtools/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

TEST(GameIdentification, NamesTheGameTheSameWayOnEveryCall)
{
    const int model = g_deviceModel;
    g_deviceModel = 15;  // an iPad mini
    EXPECT_STREQ(GetProductCode(), "SP2I");
    const std::string tabletId = GetProductId();
    g_deviceModel = 5;  // an iPhone 5
    EXPECT_STREQ(GetProductCode(), "SPH2");
    EXPECT_EQ(GetProductId(), tabletId);
    g_deviceModel = model;

    EXPECT_STREQ(GetGameVersion(), "1.0.0v");
    EXPECT_STREQ(GetGameVersion(), "1.0.0v") << "the suffix is added once";
    const std::string clientId = GetClientId();
    // Four colons part five fields, so no field may hold a colon of its own.
    EXPECT_EQ(std::count(clientId.begin(), clientId.end(), ':'), 4);
    EXPECT_TRUE(clientId.ends_with(":ios:appstore")) << clientId;
    EXPECT_EQ(clientId, std::string(GetGameCode()) + ":" + GetProductId() + ":1.0.0v:ios:appstore");
}

TEST(GameWebService, AddressesThePublicScriptUnlessTheServiceIsAnAlpha)
{
    const std::string code = GetGameCode();
    const struct
    {
        const char* base;
        std::string expected;
    } cases[] = {
        {"http://alpha.example.org/", "http://alpha.example.org/ios/" + code + "/sph2.wsgi"},
        {"http://example.org/alpha/", "http://example.org/alpha/ios/" + code + "/sph2.wsgi"},
        {"http://Alpha.example.org/", "http://Alpha.example.org/ios/" + code + "/public/sph2.wsgi"},
        {"http://example.org/", "http://example.org/ios/" + code + "/public/sph2.wsgi"},
        {"", "ios/" + code + "/public/sph2.wsgi"},
    };
    // The match on "alpha" takes in the path as well as the host and minds the case, so "Alpha"
    // gets the public script.
    for (const auto& row : cases)
        EXPECT_EQ(GameWebService::GetScriptUrl(row.base), row.expected) << row.base;
}

TEST(GameWebService, SendsTheRequestAsOneCompactParameterWithEscapedTokens)
{
    // MakeRequest escapes the token itself; a text field added afterwards has to go through
    // EscapeText first.
    Json::Value request = GameWebService::MakeRequest("lb_entry", "a+b/c d~");
    request["credential"] = GameWebService::EscapeText("anonymous:ü");
    const std::string body = GameWebService::MakeBody(request);

    // Members come out in alphabetical order, not in the order they were set, and ü is escaped as
    // its two UTF-8 bytes.
    std::string expected = R"(jsonRequest={"access_token":"a%2Bb%2Fc%20d~","client_id":")";
    expected += GetClientId();
    expected += R"(","credential":"anonymous%3A%C3%BC","handler":"lb_entry"})";
    expected += '\n';
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body.find('&'), std::string::npos);
}

}  // namespace
