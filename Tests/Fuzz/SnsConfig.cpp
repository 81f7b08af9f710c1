// The social networks' "snsconfig.json", read as the social facade starts: which networks each device serves, and
// the application keys that the served entry hands to the networks.

#include "Fuzz/Support/FuzzInput.h"
#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/SocialPlatform.h"

namespace
{

void Read(std::string_view input)
{
    using sociallib::ClientSNSInterface;
    sociallib::SocialPlatform platform;
    platform.readConfigFile = [text = std::string(input)](const std::string& name) {
        return name == "snsconfig.json" ? text : std::string();
    };
    sociallib::setSocialPlatform(platform);
    ClientSNSInterface& facade = *ClientSNSInterface::getInstance();
    for (const int32_t network : ClientSNSInterface::supportedNetworks)
        facade.isInitialized(network);
    const sociallib::NetworkKeys keys = sociallib::getNetworkKeys();
    volatile size_t total = keys.twitterApiKey.size() + keys.sinaWeiboAppId.size() + keys.renrenApiKey.size();
    (void)total;
    sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
    sociallib::resetSocialPlatform();
    sociallib::clearNetworkKeys();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
