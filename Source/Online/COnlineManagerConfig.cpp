// Remote configuration: the configuration service's chain of documents with its cache file, and the game's own
// "onlineConfig.json".

#include "Online/COnlineManager.h"

#include "Online/CLeaderboardManager.h"
#include "Online/CSocialManager.h"
#include "Online/OnlineText.h"

#include "App/Core/SharedKeys.h"
#include "App/Text/Language.h"
#include "Online/CAdPointCutManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CMessageManager.h"
#include "Platform/Platform.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/DateTime.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kConfigCacheFile = "quorraconfig";
constexpr int32_t kConfigRetries = 3;
constexpr int32_t kOnlineConfigRetries = 3;
constexpr uint32_t kLookAheadMarginS = 60;
constexpr int kUpdateOkText = 0x30000;
constexpr int kUpdateIgnoreText = 0x30005;
constexpr int kOptionalUpdateText = 0x300A1;
constexpr int kRequiredUpdateText = 0x300A2;

/// The language table's name of the player's language, such as "english"; empty for none.
std::string PlayerLanguageName()
{
    const Language language = GetCurrentProfile().GetLanguage();
    if (language == Language::None)
        return {};
    return std::string(GetLanguageInfo(language).name);
}

/// The period of a configuration key, raised to the shortest the game accepts; nothing when the key is absent.
std::optional<int32_t> ServerPeriod(const Json::Value& document, const char* key)
{
    const Json::Value& value = json::Member(document, key);
    if (value.isNull())
        return std::nullopt;
    return std::max(json::AsInt(value), COnlineManager::kShortestServerPeriodS);
}

std::optional<uint32_t> Expiry(const Json::Value& document)
{
    const Json::Value& expiry = json::Member(document, "expiry");
    if (!expiry.isString())
        return std::nullopt;
    return ParseDateTime(expiry.asString());
}

}  // namespace

std::string COnlineManager::storedConfigEtag() const
{
    std::lock_guard lock(m_quorraMutex);
    return json::AsString(json::Member(json::Element(m_quorraState, 0), "quorraEtag"));
}

Json::Value COnlineManager::getConfigChain() const
{
    std::lock_guard lock(m_quorraMutex);
    return m_quorraState;
}

void COnlineManager::requestConfig(const std::string& etag, uint32_t lookAheadTime, bool forPrices)
{
    Json::Value params(Json::objectValue);
    params["accountType"] = m_credentialType;
    params["etag"] = etag;
    params["profile_name"] = "myprofile";
    params["clusters_space"] = "default";
    params["selector"] = "";
    // Each request carries its own kind, so that replies that overlap are not taken for one another.
    params["now"] = lookAheadTime != 0 ? FormatDateTime(lookAheadTime) : std::string();
    params["for_prices"] = forPrices;
    sendRequest(OnlineOp::kGetConfig, std::move(params), RouterCallback::Main, this);
}

void COnlineManager::onConfigReceived(const OnlineReply& reply, bool replace)
{
    const bool isCurrent = json::AsString(json::Member(reply.params, "now")).empty();
    if (!replace)
    {
        Json::Value offlineStore;
        {
            std::lock_guard lock(m_quorraMutex);
            offlineStore = json::Member(json::Member(json::Element(m_quorraState, 0), "quorraConfig"), "offline_store");
        }
        if (PriceManager* prices = PriceManager::FindInstance())
            prices->OnPricesReceived(offlineStore);
        // The configuration is unchanged: only a CRM that failed to start is started again.
        if (const CCrmEventQueue* crm = CCrmEventQueue::FindInstance(); crm == nullptr || !crm->isCrmReady())
            m_quorraConfigPending = true;
        return;
    }
    if (reply.responses.empty())
        return;
    const Json::Value document = reply.responses.back();
    const std::optional<uint32_t> expiry = Expiry(document);

    Json::Value entry(Json::objectValue);
    entry["quorraConfig"] = document;
    entry["quorraEtag"] = reply.etag;
    size_t size = 0;
    bool requestNext = false;
    {
        std::lock_guard lock(m_quorraMutex);
        if (isCurrent || !m_quorraState.isArray())
            m_quorraState = Json::Value(Json::arrayValue);
        // A look-ahead must expire later than the entry before it, and the chain stays short.
        const std::optional<uint32_t> previous =
            m_quorraState.empty() ? std::nullopt
                                  : Expiry(json::Member(m_quorraState[m_quorraState.size() - 1], "quorraConfig"));
        if (!isCurrent && previous && expiry && *expiry <= *previous)
            return;
        m_quorraState.append(entry);
        size = m_quorraState.size();
        requestNext = expiry && size <= kConfigChainLimit;
    }
    if (requestNext)
        requestConfig("", *expiry + kLookAheadMarginS, false);
    else
        m_writeConfigFileNow = true;  // the chain is complete, or as long as it may be
    if (size == 1)
    {
        if (PriceManager* prices = PriceManager::FindInstance())
            prices->OnPricesReceived(json::Member(document, "offline_store"));
        if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance())
            leaderboards->setPrizes(json::Member(json::Member(document, "leaderboard_prize"), "k_leaderboards"));
        // A new current document: a running CRM is shut down first, and started again from it by the update.
        CCrmEventQueue* crm = CCrmEventQueue::FindInstance();
        if (crm == nullptr || !crm->isCrmReady() || crm->shutdownCrm() == 0)
            m_quorraConfigPending = true;
    }
}

void COnlineManager::onConfigRequestFailed(const OnlineReply&)
{
    ++m_quorraFailures;
    if (m_quorraFailures > kConfigRetries)
    {
        loadConfigCache();
        pruneExpiredConfigs();
        return;
    }
    requestConfig(storedConfigEtag(), 0, false);
}

void COnlineManager::loadConfigCache()
{
    std::vector<uint8_t> bytes;
    if (!IOManager::ReadFile(GetDocumentFilePath(kConfigCacheFile), bytes))
        return;
    // One record: a little-endian 32-bit length, then the chain's compact text.
    uint32_t length = 0;
    if (bytes.size() < sizeof length)
        return;
    for (size_t i = 0; i < sizeof length; ++i)
        length |= uint32_t{bytes[i]} << (8 * i);
    if (length > bytes.size() - sizeof length)
        return;
    Json::Value chain;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + sizeof length, length);
    if (!json::Parse(text, chain) || !(chain.isArray() || chain.isNull()))
        return;
    std::lock_guard lock(m_quorraMutex);
    m_quorraState = std::move(chain);
}

void COnlineManager::writeConfigFile()
{
    std::string text;
    {
        std::lock_guard lock(m_quorraMutex);
        text = json::Write(m_quorraState);
    }
    std::vector<uint8_t> record(sizeof(uint32_t) + text.size());
    const auto length = static_cast<uint32_t>(text.size());
    for (size_t i = 0; i < sizeof length; ++i)
        record[i] = static_cast<uint8_t>(length >> (8 * i));
    std::memcpy(record.data() + sizeof length, text.data(), text.size());
    IOManager::ReplaceFile(GetDocumentFilePath(kConfigCacheFile), record);
}

void COnlineManager::pruneExpiredConfigs()
{
    const uint32_t now = getServerTime();
    Json::Value kept(Json::arrayValue);
    {
        std::lock_guard lock(m_quorraMutex);
        for (const Json::Value& entry : json::Elements(m_quorraState))
        {
            const Json::Value& expiry = json::Member(json::Member(entry, "quorraConfig"), "expiry");
            if ((expiry.isString() && now < ParseDateTime(expiry.asString())) || expiry.isNull())
                kept.append(entry);
        }
        m_quorraState = kept.empty() ? Json::Value() : kept;
    }
    if (!kept.empty())
        if (PriceManager* prices = PriceManager::FindInstance())
            prices->OnPricesReceived(json::Member(json::Member(kept[0], "quorraConfig"), "offline_store"));
}

void COnlineManager::refreshConfig()
{
    pruneExpiredConfigs();
    requestConfig(storedConfigEtag(), 0, true);
}

void COnlineManager::onOnlineConfigReceived(const std::string& text)
{
    m_onlineConfigTime = getServerTime();
    queueConnectionStatus("data", "CONFIG_FILE_SUCCESS");
    Json::Value document;
    json::Parse(text, document);
    std::lock_guard lock(m_onlineConfigMutex);
    m_onlineConfig = std::move(document);
    m_onlineConfigReceived = true;
}

void COnlineManager::onOnlineConfigFailed(int32_t resultCode)
{
    if (resultCode == OnlineResult::kNotFound)
    {
        queueConnectionStatus("data", "CONFIG_FILE_NOT_FOUND");
        std::lock_guard lock(m_onlineConfigMutex);
        m_onlineConfigMissing = true;
        return;
    }
    queueConnectionStatus("data",
                          IsConnectionFailure(resultCode) ? "CONFIG_FILE_CONNECTION_FAILED" : "CONFIG_FILE_FAILED");
    ++m_onlineConfigRetries;
    if (m_onlineConfigRetries > kOnlineConfigRetries)
    {
        m_onlineConfigStale = true;
        m_onlineConfigState = 1;
        if (m_statusListener)
            m_statusListener(kOnlineConfigEvent, 0);
        return;
    }
    requestOnlineConfig();
}

void COnlineManager::parseOnlineConfig(const Json::Value& document)
{
    if (const Json::Value& url = json::Member(document, "connectivity_tracker_url"); !url.isNull())
    {
        // The device's identifiers go to this address, so only over HTTPS.
        const std::string text = json::AsString(url);
        m_statusUrl = text.starts_with("https://") ? text : std::string();
    }
    if (const Json::Value& url = json::Member(document, "mervalis_url_ios"); !url.isNull())
        m_configuredLinkUrl = json::AsString(url);
    if (const std::optional<int32_t> period = ServerPeriod(document, "data_time_to_upload"))
        m_saveUploadPeriodS = *period;
    if (const std::optional<int32_t> period = ServerPeriod(document, "time_redresh_offline_store"))
        if (PriceManager* prices = PriceManager::FindInstance())
            prices->SetRefreshInterval(*period);
    if (const std::optional<int32_t> period = ServerPeriod(document, "time_to_retrieve_messages"))
        m_inboxRefreshPeriodMs = *period * 1000;
    if (const std::optional<int32_t> period = ServerPeriod(document, "check_online_config_interval"))
        m_onlineConfigIntervalS = *period;
    if (const Json::Value& strings = json::Member(document, "version_update_strings"); !strings.isNull())
    {
        if (const std::string language = PlayerLanguageName(); !language.empty())
        {
            m_updateMessage = json::AsString(json::Member(json::Member(strings, "message_body"), language));
            m_updateOkText = json::AsString(json::Member(json::Member(strings, "button_ok"), language));
            m_updateIgnoreText = json::AsString(json::Member(json::Member(strings, "button_ignore"), language));
        }
    }
    if (const Json::Value& ban = json::Member(document, "banned_from_social"); !ban.isNull())
        m_bannedFromSocialConfig = ban;
    if (const Json::Value& ban = json::Member(document, "banned_from_game"); !ban.isNull())
        m_bannedFromGameConfig = ban;
    if (TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance())
        events->LoadEvents(json::Member(document, "time_limited_events_config"));
    if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance())
        leaderboards->setPrizes(json::Member(json::Member(document, "leaderboard_prize"), "k_leaderboards"));
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->SetPackIconsConfig(json::Member(document, "coin_packs_icons"));
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->loadPlacements(json::Member(document, SharedKeys::Config::kInterstitialConfig));
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->readHitLinkConfig(document);
    m_onlineConfigState = 1;
    showVersionUpdateAlert();
}

void COnlineManager::showVersionUpdateAlert()
{
    if (m_updateOkText.empty())
        m_updateOkText = OnlineText(kUpdateOkText);
    if (m_updateIgnoreText.empty())
        m_updateIgnoreText = OnlineText(kUpdateIgnoreText);
    if (m_updateRequirement == 2)
    {
        if (m_updateMessage.empty())
            m_updateMessage = OnlineText(kRequiredUpdateText);
        Platform::ShowUpdateAlertSingle(m_updateMessage.c_str(), m_updateOkText.c_str());
        m_updateAlertShown = true;
    }
    else if (m_updateRequirement == 1)
    {
        if (m_updateMessage.empty())
            m_updateMessage = OnlineText(kOptionalUpdateText);
        Platform::ShowUpdateAlert(m_updateMessage.c_str(), m_updateOkText.c_str(), m_updateIgnoreText.c_str());
        m_updateRequirement = 0;
    }
}

std::string COnlineManager::getConfigMessage(int32_t kind) const
{
    const std::string language = PlayerLanguageName();
    if (language.empty())
        return {};
    const Json::Value* config = kind == 0 ? &m_bannedFromGameConfig : kind == 1 ? &m_bannedFromSocialConfig : nullptr;
    if (!config)
        return {};
    return json::AsString(json::Member(json::Member(*config, "message_body"), language));
}
