#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Data/Components/EconomyComponents.h"
#include "Data/GameEnums.h"
#include "Profile/CryptedVar.h"
#include "Profile/MenuListener.h"
#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Scrambler.h"
#include "cvwebtools/UrlResponse.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CBinaryStream;

/// What a priced item is. It decides the item's category in the price list.
enum class eItemKind : int32_t
{
    Car = 0,
    Upgrade = 1,
    Mechanic = 2,
    Boost = 3,
    CrewItem = 4,
    MiscItem = 5,
    HidenItem = 6,
};

/// The discounted car that the menus advertise.
struct PromotionCar
{
    int32_t id = -1;
    ePriceType priceType = ePriceType{-1};
    int32_t currentPrice = 0;
    int32_t basePrice = 0;
};

/// One tier of the conversion of a price in coins into cash.
struct CoinPack
{
    std::string name;
    int32_t rate = 0;        ///< What `upperBound` coins are worth in cash
    int32_t upperBound = 0;  ///< The amount of coins up to which the rate applies
};

/// Maps an amount x to factor * x^(1 - exponent).
struct ConversionCurve
{
    float factor = 0.0f;
    float exponent = 0.0f;
};

/// Knows what everything costs: defaults from the game data, overridden by the server's price document.
/// An unknown price is -1. Game thread only, except for `OnPricesReceived`.
class PriceManager : public OwnedSingleton<PriceManager>
{
public:
    static constexpr int32_t kDefaultRefreshSeconds = 1800;
    /// Sent to the listener, with the value 1, after each price document.
    static constexpr int32_t kPricesChanged = 0x50010;

    /// What `HandlePriceListResponse` answers for a reply whose signature does not verify.
    static constexpr uint32_t kSignatureMismatch = 0x80000006;
    /// The file in the documents folder that keeps the last price list that verified, with its signature.
    static constexpr const char* kPriceListCacheFile = "pricelist";

    explicit PriceManager(int32_t refreshSeconds = kDefaultRefreshSeconds);
    ~PriceManager();

    void Update();

    // The catalogue and the default prices. The first registration of a name, and the first price of a type, stand.

    void RegisterItem(const std::string& name, int32_t id, eItemKind kind, int32_t tier = -1, bool consumable = false,
                      bool direct = true);
    void SetPrice(int32_t id, ePriceType type, int32_t value);
    void SetUpgradePrice(int32_t id, ePriceType type, float value);
    void LoadConversion(CBinaryStream& stream);
    /// The conversion records as read, the last of each kind.
    const std::vector<CComponentConversion>& GetConversions() const { return m_conversions; }
    /// Price documents wait for this.
    void SetCatalogueReady(bool ready) { m_catalogueReady = ready; }
    /// "unknown" for a name that is not registered.
    std::string GetCategory(std::string_view name) const;
    int32_t GetIdForName(std::string_view name) const;
    std::string GetNameForId(int32_t id) const;

    // The server's prices

    /// Takes the "offline_store" object, from any thread. The next update applies it.
    void OnPricesReceived(const Json::Value& document);
    void SetRefreshInterval(int32_t seconds) { m_refreshInterval = seconds; }
    void SetPriceListener(MenuListener listener) { m_listener = std::move(listener); }
    const std::string& GetPromotionDescription() const { return m_promotionDescription; }
    const PromotionCar& GetPromotionCar() const { return m_promotionCar; }
    int32_t GetPromotionSecondsLeft(int32_t id) const;
    bool HasUnownedDiscountedCar() const { return HasUnownedDiscountedCarIn(std::nullopt); }
    bool HasUnownedDiscountedCarOfTier(int32_t tier) const { return HasUnownedDiscountedCarIn(tier); }

    // The signed price list of the price-list service, asked for at each return to the foreground

    /// Where and as what the list is asked for. Until the address is known nothing is asked; the first address starts
    /// a request, as the return that would have asked came before it.
    void SetPriceListSettings(std::string url, std::string productId, std::string applicationId,
                              std::string applicationVersion);
    /// The service's RSA public key, DER-encoded; it is kept scrambled. Without one no list verifies.
    void SetPriceListKey(std::span<const uint8_t> der);
    /// 0 when a request was started; else the failing web-tools code. Nothing starts before an address is set.
    uint32_t RequestPriceList();
    bool IsPriceListRequestInFlight() const { return m_requestInFlight; }
    /// The last list that verified; it is also cached and its prices put in force.
    const Json::Value& GetWebDocument() const { return m_webDocument; }
    /// Puts the cached list in force when it still verifies against the key. False when there is none or it fails.
    bool LoadPriceListCache();
    /// Whether `signature` (Base64) is the service's RSA signature over the MD5 of `body` followed by `nonce`.
    bool VerifyPriceListSignature(std::string_view body, std::string_view nonce, std::string_view signature) const;

    // Prices

    /// Before any discount.
    int32_t GetBasePrice(int32_t id, ePriceType type) const;
    int32_t GetCurrentPrice(int32_t id, ePriceType type) const;
    /// What the player pays: the current price, or the rebated one for the car of a time-limited event.
    int32_t GetPrice(int32_t id, ePriceType type) const;
    int32_t GetDiscountPercent(int32_t id, ePriceType type) const;
    ePriceType GetPriceType(int32_t id) const;
    /// Whether the server sells the item. Everything is on sale until it has sent a list.
    bool HasItem(int32_t id) const;
    float GetUpgradeBasePrice(int32_t id, ePriceType type) const;
    float GetUpgradeCurrentPrice(int32_t id, ePriceType type) const;
    int32_t GetUpgradeDiscountPercent(int32_t id, ePriceType type) const;
    ePriceType GetUpgradePriceType(int32_t id) const;
    int32_t GetCarValueInCoins(int32_t carId) const;
    /// In coins, as a multiple of 50. This and the next give -1 when the car or the upgrade has no price.
    void ComputeUpgradePrice(int32_t& price, int32_t& discount, int32_t carId, int32_t upgradeId, float factor) const;
    /// In cash; `extra` is added through the second curve.
    void ComputeUpgradeCashPrice(int32_t& price, int32_t& discount, int32_t carId, int32_t upgradeId, float factor,
                                 int32_t extra) const;
    /// The entry fee of a challenge: in cash with `convert`, before any discount with `previous`.
    int32_t GetChallengePrice(bool pro, int32_t tier, int32_t level, bool convert, bool previous) const;

    /// Coins into cash and back. Only 0 gives less than 1.
    int32_t ConvertCurrency(int32_t coins) const;
    int32_t InverseConvertCurrency(int32_t cash) const;
    int32_t ConvertWithSecondCurve(int32_t amount) const;

    // Coin packs, whose icons are downloaded one after the other

    void SetCoinPacks(std::vector<CoinPack> packs);
    /// Pack names to asset names.
    void SetPackIconsConfig(const Json::Value& icons) { m_packIcons = icons; }
    void OnPackIconDownloaded(std::span<const uint8_t> data);
    void OnPackIconDownloadFailed(int32_t errorCode);
    /// By pack name, for the packs that have been dealt with.
    const std::map<std::string, bool>& GetIconPresence() const { return m_iconPresent; }

    // Gifts

    /// Grants an amount of a currency, or the car or crew item of that price-list name.
    void GiveItem(const std::string& name, int32_t quantity);
    void GiveAward(int32_t id, std::string_view category);
    void SetRaceInProgress(bool inProgress) { m_raceInProgress = inProgress; }
    bool IsRaceInProgress() const { return m_raceInProgress; }

private:
    struct PriceKey
    {
        PriceKey(int32_t itemId, ePriceType priceType);
        auto operator<=>(const PriceKey&) const = default;

        uint32_t id;
        uint32_t type;
    };

    template <typename T>
    struct PriceValue
    {
        CryptedVar<T> current;
        CryptedVar<T> base;
    };

    template <typename T>
    using PriceTable = std::map<PriceKey, PriceValue<T>>;
    using PriceField = CryptedVar<int32_t> PriceValue<int32_t>::*;

    static std::optional<ePriceType> FindPriceType(std::string_view currency);
    static bool IsCategoryOf(std::string_view category, eItemKind kind);

    void FollowTimeLimitedEvent();
    /// True once for each document, when it has grown older than the refresh interval.
    bool TakeRefreshDue(uint32_t now);
    void ParseReceivedDocument();
    void ParsePrices(const Json::Value& prices);
    void ParsePrice(const Json::Value& element);
    void ParsePromotion(const Json::Value& promotion);
    void PromoteEventCar();

    int32_t LookUpPrice(int32_t id, ePriceType type, PriceField field) const;
    const PriceValue<float>* FindUpgradePrice(int32_t id, ePriceType type) const;
    int32_t ConvertThroughCoinPacks(int32_t coins) const;
    bool IsEventCar(int32_t id) const { return id != -1 && id == m_eventCar; }
    bool HasUnownedDiscountedCarIn(std::optional<int32_t> tier) const;

    using RequestBuilder = std::function<uint32_t(cvwebtools::UrlRequest)>;
    uint32_t StartWebRequest(const RequestBuilder& builder);
    uint32_t BuildPriceListRequest(cvwebtools::UrlRequest request);
    uint32_t HandlePriceListResponse(const cvwebtools::UrlResponse& response);
    bool VerifyPriceListResponse(const cvwebtools::UrlResponse& response) const;
    /// Follows the running request; true while it runs.
    bool PollPriceListRequest();
    void ReleaseWebObjects();
    /// Puts a verified list in force and keeps it, with what it was verified by, for the next start.
    void AcceptPriceList(const std::string& body, const std::string& nonce, const std::string& signature);

    void SortCoinPacks();
    std::string GetCurrentIconAsset() const;
    void DownloadNextPackIcon();

    std::map<std::string, int32_t, std::less<>> m_itemIds;
    Json::Value m_catalogue;
    bool m_catalogueReady = false;

    std::mutex m_priceMutex;                     ///< Guards the next two
    std::optional<Json::Value> m_priceDocument;  ///< Received and not yet parsed
    uint32_t m_receivedAt = 0;                   ///< Server time; 0 once a refresh has been asked for
    bool m_hasParsedDocument = false;
    int32_t m_refreshInterval = 0;  ///< s
    MenuListener m_listener;

    PriceTable<int32_t> m_serverPrices;
    PriceTable<int32_t> m_defaultPrices;
    PriceTable<float> m_serverUpgradePrices;
    PriceTable<float> m_defaultUpgradePrices;
    std::vector<CComponentConversion> m_conversions;
    ConversionCurve m_currencyCurve;
    ConversionCurve m_secondCurve;

    PromotionCar m_promotionCar;
    std::string m_promotionDescription;
    uint32_t m_promotionEnd = 0;  ///< Server time; 0 for never
    CryptedVar<int32_t> m_eventCar = -1;
    CryptedVar<int32_t> m_eventRebate = 0;  ///< Percent

    std::vector<CoinPack> m_coinPacks;
    std::optional<Json::Value> m_packIcons;
    std::map<std::string, bool> m_iconPresent;
    bool m_iconDownloadsStarted = false;
    size_t m_iconIndex = 0;
    int32_t m_iconRetryCount = 0;

    bool m_raceInProgress = false;

    // The price-list request. The web tools come first, so that the handles are released before them.
    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_connection;
    cvwebtools::UrlRequest m_request;
    cvwebtools::UrlResponse m_response;
    bool m_requestInFlight = false;
    std::string m_priceListUrl;
    std::string m_productId;
    std::string m_applicationId;
    std::string m_applicationVersion;
    cvwebtools::Scrambler m_nonce;
    cvwebtools::Scrambler m_priceListKey;  ///< the service's public key, DER
    Json::Value m_webDocument;
};
