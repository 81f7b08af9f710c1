/*
 * Builds one shared set of ad settings from environment variables and answers whether an address
 * belongs to the store or to the ad server. The settings are read on the first call of `Shared`,
 * and both address checks work on whatever the object holds at that time, including values set in
 * code.
 */
#include "Online/Ads/Platform/AdDeployment.h"

#include <cstdlib>

namespace
{

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        // Empty parts are dropped, so "a,,b" gives "a" and "b". This matters because every address
        // starts with an empty prefix, and one in the store list would match them all. Spaces are
        // kept.
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

AdDeployment FromEnvironment()
{
    AdDeployment deployment;
    if (const std::string host = Setting("SPEEDHALL_ADS_HOST"); !host.empty())
        deployment.adServer = "https://" + host;
    deployment.storePrefixes = SplitList(Setting("SPEEDHALL_AD_STORE_PREFIXES"));
    deployment.website = Setting("SPEEDHALL_AD_WEBSITE");
    deployment.imageHost = Setting("SPEEDHALL_AD_IMAGE_HOST");
    deployment.offerWallAppId = Setting("SPEEDHALL_AD_NETWORK_OFFERWALL_APP_ID");
    deployment.offerWallSecret = Setting("SPEEDHALL_AD_NETWORK_OFFERWALL_SECRET");
    deployment.analyticsApiKey = Setting("SPEEDHALL_AD_NETWORK_ANALYTICS_API_KEY");
    deployment.rewardedVideoAppId = Setting("SPEEDHALL_AD_NETWORK_REWARDED_VIDEO_APP_ID");
    deployment.rewardedVideoZoneId = Setting("SPEEDHALL_AD_NETWORK_REWARDED_VIDEO_ZONE_ID");
    deployment.mediationPublisherId = Setting("SPEEDHALL_AD_NETWORK_MEDIATION_PUBLISHER_ID");
    deployment.mediationOfferWallZoneId = Setting("SPEEDHALL_AD_NETWORK_MEDIATION_OFFERWALL_ZONE_ID");
    deployment.mediationBannerZoneId = Setting("SPEEDHALL_AD_NETWORK_MEDIATION_BANNER_ZONE_ID");
    deployment.mediationInterstitialZoneId = Setting("SPEEDHALL_AD_NETWORK_MEDIATION_INTERSTITIAL_ZONE_ID");
    deployment.interstitialAdsAppId = Setting("SPEEDHALL_AD_NETWORK_INTERSTITIAL_APP_ID");
    return deployment;
}

/// "scheme://host:port" of an address; empty when it has none.
std::string Origin(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    // The search starts after "://", so its slashes do not end the origin. An address with no
    // path, query or fragment is returned whole.
    const size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

}  // namespace

AdDeployment& AdDeployment::Shared()
{
    static AdDeployment deployment = FromEnvironment();
    return deployment;
}

void AdDeployment::Reload()
{
    // Assigns into the existing object, so references obtained from `Shared` stay valid and see
    // the new values.
    Shared() = FromEnvironment();
}

bool AdDeployment::isStoreAddress(const std::string& url, bool httpOnly) const
{
    for (const std::string& prefix : storePrefixes)
        if ((!httpOnly || prefix.starts_with("http://")) && url.starts_with(prefix))
            return true;
    return false;
}

bool AdDeployment::isAdServerAddress(const std::string& url) const
{
    // Compares whole origins, so a longer host name that merely begins with the server's does not
    // match. The comparison is by text: letter case counts, and so does a port that is written
    // out.
    const std::string origin = Origin(url);
    return !adServer.empty() && !origin.empty() && origin == Origin(adServer);
}
