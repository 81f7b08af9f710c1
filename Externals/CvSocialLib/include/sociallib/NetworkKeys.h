#pragma once

#include <string>

/// The deployment's keys of the networks, handed over by the configuration file ("snsconfig.json") and read by the
/// networks when they sign in. None is built into the program. Safe on any thread.
namespace sociallib
{

void twitterSetApiKey(const std::string& key);
void twitterSetConsumerKey(const std::string& key);
void twitterSetConsumerSecret(const std::string& secret);
void sinaWeiboSetAppId(const std::string& id);
void sinaWeiboSetAppSecret(const std::string& secret);
void renrenSetApiKey(const std::string& key);
void renrenSetSecretKey(const std::string& key);
void renrenSetAppId(const std::string& id);
void vkSetAppId(const std::string& id);
void facebookSetAppId(const std::string& id);
void kakaoSetClientId(const std::string& id);
void kakaoSetClientSecret(const std::string& secret);

/// Every key as last handed over; empty when none was.
struct NetworkKeys
{
    std::string twitterApiKey;
    std::string twitterConsumerKey;
    std::string twitterConsumerSecret;
    std::string sinaWeiboAppId;
    std::string sinaWeiboAppSecret;
    std::string renrenApiKey;
    std::string renrenSecretKey;
    std::string renrenAppId;
    std::string vkAppId;
    std::string facebookAppId;
    std::string kakaoClientId;
    std::string kakaoClientSecret;
};

NetworkKeys getNetworkKeys();
/// Forgets every key, as before the configuration was read.
void clearNetworkKeys();

}  // namespace sociallib
