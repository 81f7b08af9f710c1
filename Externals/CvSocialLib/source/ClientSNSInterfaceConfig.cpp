#include "sociallib/ClientSNSInterface.h"

#include "sociallib/AddressBookClient.h"
#include "sociallib/GameCenterClient.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/SocialPlatform.h"

#include "cvwebtools/Json.h"

#include <json/value.h>

#include <array>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

const std::array<const char*, kDeviceKindCount> kDeviceNames = {"Win32", "iPhone", "Android", "WindowsPhone8",
                                                                "Windows8"};

/// A key of a network member; empty when it is missing, not a text, or the member holds no keys.
std::string Key(const Json::Value& member, const char* name)
{
    return json::AsString(json::Member(member, name));
}

void HandOverIfSet(void (*setter)(const std::string&), const std::string& value)
{
    if (!value.empty())
        setter(value);
}

}  // namespace

bool ClientSNSInterface::loadConfig()
{
    const std::string text = getSocialPlatform().readConfigFile(kConfigFileName);
    Json::Value document;
    const bool parsed = !text.empty() && json::Parse(text, document);
    for (int32_t kind = 0; kind < kDeviceKindCount; ++kind)
        deviceNetworks[kind].clear();
    if (!parsed)
        return false;
    const Json::Value& snsConfig = json::Member(document, "snsConfig");
    for (int32_t kind = 0; kind < kDeviceKindCount; ++kind)
        loadConfigForDevice(snsConfig, kind);
    return true;
}

void ClientSNSInterface::loadConfigForDevice(const Json::Value& snsConfig, int32_t kind)
{
    const Json::Value& entry = json::Member(snsConfig, kDeviceNames[kind]);
    if (!entry.isObject())
        return;
    std::set<int32_t>& networks = deviceNetworks[kind];
    const bool served = kind == SNS_DEVICE_IPHONE;
    for (const std::string& name : json::MemberNames(entry))
    {
        const Json::Value& member = json::Member(entry, name);
        if (name == "Test")
            networks.insert(CLIENT_SNS_TEST);
        else if (name == "Ldap")
            networks.insert(CLIENT_SNS_LDAP);
        else if (name == "Facebook")
        {
            networks.insert(CLIENT_SNS_FACEBOOK);
            // The desktop has no application bundle to hold the id: the deployment's file does.
            if (served)
                HandOverIfSet(&facebookSetAppId, Key(member, "appID"));
        }
        else if (name == "GameAPI" && kind == SNS_DEVICE_ANDROID)
            networks.insert(CLIENT_SNS_GAME_API);
        else if (name == "GameCenter" && gameCenterIsAvailable())
            networks.insert(CLIENT_SNS_GAME_CENTER);
        else if (name == "VK")
        {
            networks.insert(CLIENT_SNS_VK);
            // Only the served entry's id counts, so that another platform's entry cannot replace it.
            if (served)
                HandOverIfSet(&vkSetAppId, Key(member, "appID"));
        }
        else if (name == "Twitter")
        {
            networks.insert(CLIENT_SNS_TWITTER);
            if (served)
            {
                twitterSetApiKey(Key(member, "apiKey"));
                twitterSetConsumerKey(Key(member, "consumerKey"));
                twitterSetConsumerSecret(Key(member, "consumerSecret"));
            }
        }
        else if (name == "EmailPhonebook" && canSendMail())
            networks.insert(CLIENT_SNS_EMAIL_PHONEBOOK);
        else if (name == "NumberPhonebook" && canSendSMS())
            networks.insert(CLIENT_SNS_NUMBER_PHONEBOOK);
        else if (name == "SinaWeibo")
        {
            networks.insert(CLIENT_SNS_SINA_WEIBO);
            if (served)
            {
                HandOverIfSet(&sinaWeiboSetAppId, Key(member, "appID"));
                HandOverIfSet(&sinaWeiboSetAppSecret, Key(member, "appSecret"));
            }
        }
        else if (name == "Kakao")
        {
            networks.insert(CLIENT_SNS_KAKAO);
            if (served)
            {
                HandOverIfSet(&kakaoSetClientId, Key(member, "appID"));
                HandOverIfSet(&kakaoSetClientSecret, Key(member, "appSecret"));
            }
        }
        else if (name == "Renren")
        {
            networks.insert(CLIENT_SNS_RENREN);
            if (served)
            {
                HandOverIfSet(&renrenSetApiKey, Key(member, "apiKey"));
                HandOverIfSet(&renrenSetSecretKey, Key(member, "secretKey"));
                HandOverIfSet(&renrenSetAppId, Key(member, "appID"));
            }
        }
        else if (name == "XboxLIVE")
            networks.insert(CLIENT_SNS_XBOXLIVE);
        // "CVLive" is known and adds nothing; other names are ignored.
    }
}

}  // namespace sociallib
