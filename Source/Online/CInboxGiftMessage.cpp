/*
 * Turns an inbox message into changes to the player's profile. parse reads the gifts from the
 * message into pending fields and settles the text to show; apply then carries out each pending
 * field, with a pop-up for each one that has something to do, and sends one tracking event that
 * sums up the result. The steps share m_message, and each payment puts its own amount line on top,
 * so later pop-ups also show the earlier lines. parse must come before apply, and apply pays
 * whatever the fields hold each time it is called.
 */
#include "Online/CInboxGiftMessage.h"

#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/GameDataManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CMessageManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/SocialNetwork.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

constexpr int32_t kAmountText = MakeTextId(3, 175);  ///< takes the amount and the kind's name
constexpr int32_t kCashName = MakeTextId(2, 7);
constexpr int32_t kCoinsName = MakeTextId(3, 76);
constexpr int32_t kExperienceName = MakeTextId(3, 8);
constexpr int32_t kResetAccountText = MakeTextId(3, 176);
constexpr int32_t kResetXpText = MakeTextId(3, 361);
constexpr int32_t kResetCoinsText = MakeTextId(3, 441);
constexpr int32_t kResetCashText = MakeTextId(3, 442);
constexpr int32_t kInventoryText = MakeTextId(3, 461);

constexpr const char* kCashIcon = "gp_ico_cash.NOMIPMAP.tga";
constexpr const char* kCoinsIcon = "gp_ico_coins.NOMIPMAP.tga";
constexpr const char* kXpIcon = "gp_ico_xp.NOMIPMAP.tga";

/// The pop-up titles: a gift's, and an inventory item's.
constexpr int32_t kGiftTitle = 1;
constexpr int32_t kInventoryTitle = 0;

constexpr int32_t kGiftEvent = 51817;
constexpr int32_t kLevelUpEvent = 51835;
constexpr int32_t kGiftTypeReset = 52190;
constexpr int32_t kGiftTypeAmount = 52189;
constexpr int32_t kTrackedGameCenter = 52010;
constexpr int32_t kTrackedFacebook = 52009;

std::string AmountText(int32_t amount, int32_t nameText)
{
    return FillFormat(GetTextOrEmpty(kAmountText), {std::to_string(amount), GetTextOrEmpty(nameText)});
}

/// The sender's text goes into rich text: its markup characters are shown, not read.
std::string EscapeMarkup(const std::string& text)
{
    std::string escaped;
    // Each character is replaced once, in a single pass, so text that is already escaped shows
    // literally: "&lt;" becomes "&amp;lt;".
    for (const char c : text)
        switch (c)
        {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        default: escaped += c;
        }
    return escaped;
}

std::string Line(int32_t amount, const char* icon)
{
    // The amount keeps its sign, so a deduction of 30 is shown as -30 beside the icon.
    return "<font size='64'>" + std::to_string(amount) + "</font>" + MakeImageTag(icon, "") + "<br/>";
}

void ShowPopup(const std::string& text, int32_t titleKind, bool returnToStart)
{
    if (CMessageManager* messages = CMessageManager::FindInstance())
        messages->showMessagePopup(text, titleKind, returnToStart);
}

void RefreshBar()
{
    if (CMessageManager* messages = CMessageManager::FindInstance())
        messages->refreshCurrencyBar();
}

/// Experience never goes below 0; the level follows it.
void SetExperience(PlayerProfile& profile, int64_t experience)
{
    // The sum arrives in 64 bits and is clamped before the cast: 100 experience with a gift of
    // -250 gives 0, not a huge unsigned value.
    const auto clamped = static_cast<uint32_t>(std::clamp<int64_t>(experience, 0, INT32_MAX));
    profile.career.XP.Set(clamped);
    profile.career.Lvl.Set(
        static_cast<uint32_t>(GameDataManager::GetInstance().GetLevelForXP(static_cast<int>(clamped))));
}

std::string Lowered(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void AddTo(CryptedVar<int32_t>& field, int32_t amount)
{
    // Adds in 64 bits and stops at the int32_t limits, so many entries together cannot wrap the
    // total round.
    field.Set(static_cast<int32_t>(std::clamp<int64_t>(int64_t{field.Get()} + amount, INT32_MIN, INT32_MAX)));
}

}  // namespace

void CInboxGiftMessage::parse(const Json::Value& message)
{
    Json::Value body;
    // The body is itself JSON text stored in a string, so it takes a second parse before its
    // members can be read.
    json::Parse(json::AsString(json::Member(message, "body")), body);
    // The sender's text is read before the gifts, which gives it priority over the default texts
    // below.
    if (const Json::Value& text = json::Member(body, "message"); text.isString())
        m_message = EscapeMarkup(text.asString());
    if (const Json::Value& to = json::Member(message, "to"); to.isString())
        m_to = to.asString();

    for (const Json::Value& gift : json::Elements(json::Member(body, "gifts")))
    {
        const std::string name = Lowered(json::AsString(json::Member(gift, "name")));
        const Json::Value& valueText = json::Member(gift, "value");
        // Only a JSON string is read as an amount; any other type counts as 0. Text after the
        // digits is ignored, so "12abc" gives 12.
        const int32_t value = valueText.isString() ? std::atoi(valueText.asCString()) : 0;
        std::string defaultText;
        if (name == "cash")
        {
            // Set, not added: when a message lists "cash" twice, the last entry counts. The same
            // goes for coins and experience.
            m_cash.Set(value);
            defaultText = AmountText(value, kCashName);
        }
        else if (name == "coins")
        {
            m_coins.Set(value);
            defaultText = AmountText(value, kCoinsName);
        }
        else if (name == "experience")
        {
            m_experience.Set(value);
            defaultText = AmountText(value, kExperienceName);
        }
        else if (name == "reset_account")
        {
            m_resetAccount = true;
            defaultText = GetTextOrEmpty(kResetAccountText);
        }
        else if (name == "reset_xp")
        {
            // The value and the flag are stored separately because 0 is a valid target: "reset_xp"
            // with "0" must still be carried out, whereas a plain gift of 0 is skipped.
            m_resetXpValue.Set(value);
            m_resetXp = true;
            defaultText = GetTextOrEmpty(kResetXpText);
        }
        else if (name == "reset_coins")
        {
            m_resetCoinsValue.Set(value);
            m_resetCoins = true;
            defaultText = GetTextOrEmpty(kResetCoinsText);
        }
        else if (name == "reset_cash")
        {
            m_resetCashValue.Set(value);
            m_resetCash = true;
            defaultText = GetTextOrEmpty(kResetCashText);
        }
        else if (name == "inventory.cash")
        {
            // Inventory entries add up, unlike plain gifts: two of 50 and 30 are paid as one
            // amount of 80 with one pop-up.
            AddTo(m_inventoryCash, value);
            defaultText = GetTextOrEmpty(kInventoryText);
        }
        else if (name == "inventory.coins")
        {
            AddTo(m_inventoryCoins, value);
            defaultText = GetTextOrEmpty(kInventoryText);
        }
        else
            continue;
        // Only an empty message takes a default, so with several gifts the text comes from the
        // first known one that has any. An unknown name never gets this far.
        if (m_message.empty())
            m_message = defaultText;
    }
}

void CInboxGiftMessage::apply()
{
    PlayerProfile& profile = GetCurrentProfile();
    // The names are copied before anything is applied, because an account reset may change the
    // profile they come from.
    const std::string playerName = profile.GetName();
    const CSocialManager* social = CSocialManager::FindInstance();
    const std::string gameCenterName = social ? social->getNetworkUserName(ESocialNetwork::GameCenter) : "";
    const std::string facebookName = social ? social->getNetworkUserName(ESocialNetwork::Facebook) : "";

    // Amounts are paid before the resets, so a reset has the last word: 100 cash together with
    // "reset_cash" of 0 leaves 0. Inventory amounts come after the resets and are added on top.
    const int32_t cash = applyCash();
    const int32_t coins = applyCoins();
    const int32_t experience = applyExperience();
    const int32_t resets = applyResetAccount() + applyResetXp() + applyResetCoins() + applyResetCash();
    const int32_t inventory = applyInventoryCash() + applyInventoryCoins();

    CTrackingManager* tracking = CTrackingManager::FindInstance();
    // A message that paid out inventory sends no gift event, even if it also held plain gifts.
    if (!tracking || inventory != 0)
        return;
    // The profile is fetched again so that the balances below are those after a possible account
    // reset.
    PlayerProfile& after = GetCurrentProfile();
    // Splits at the first colon only: "a:b:c" gives network "a" and user "b:c". Without a colon,
    // both are the whole text.
    const size_t colon = m_to.find(':');
    const std::string networkName = colon == std::string::npos ? m_to : m_to.substr(0, colon);
    const std::string userId = colon == std::string::npos ? m_to : m_to.substr(colon + 1);
    const int32_t network = GetSocialNetworkOfCredential(networkName);
    // An empty name is sent as the number 0, not as an empty string.
    const auto nameOr0 = [](const std::string& name) { return name.empty() ? Json::Value(0) : Json::Value(name); };

    Json::Value parameters(Json::objectValue);
    parameters["cash_balance"] = after.career.Cash.Get();
    parameters["cash_earned"] = cash;
    // A reset outranks amounts when a message holds both. Deductions come back from the apply
    // steps as 0, so a message with nothing but deductions is sent as type 0.
    parameters["cc_gift_type"] = resets > 0                                  ? kGiftTypeReset
                                 : (cash > 0 || coins > 0 || experience > 0) ? kGiftTypeAmount
                                                                             : 0;
    parameters["coins_balance"] = after.career.Coins.Get();
    parameters["coins_earned"] = coins;
    parameters["userid"] = userId;
    switch (network)
    {
    case 1:
        parameters["social_network"] = kTrackedGameCenter;
        // The network's own name is preferred; the profile name from before the gifts stands in
        // when the network has none or there is no social manager.
        parameters["username"] = nameOr0(gameCenterName.empty() ? playerName : gameCenterName);
        break;
    case 2:
        parameters["social_network"] = kTrackedFacebook;
        parameters["username"] = nameOr0(facebookName.empty() ? playerName : facebookName);
        break;
    case 0:
        parameters["social_network"] = 0;
        parameters["username"] = nameOr0(playerName);
        break;
    default: break;
    }
    parameters["xp_earned"] = experience;
    parameters["xp_balance"] = after.career.XP.Get();
    parameters["total_cash_earned"] = after.stats.CashEarned;
    parameters["total_coins_earned"] = after.stats.CoinsEarned;
    tracking->addEvent(static_cast<TRACKING_EVENTS>(kGiftEvent), parameters);
}

int32_t CInboxGiftMessage::payCurrency(int32_t amount, bool coins, const char* icon, int32_t titleKind,
                                       bool subtractNegative)
{
    // A zero means that the message had no such gift, so there is no pop-up and no change to the
    // text.
    if (amount == 0)
        return 0;
    PlayerProfile& profile = GetCurrentProfile();
    if (amount > 0)
        profile.AddCurrency(coins ? amount : 0, coins ? 0 : amount, false, true);
    else if (subtractNegative)
    {
        // Negated in 64 bits because the lowest int32_t has no positive counterpart; its
        // magnitude, 2147483648, still fits uint32_t.
        const auto taken = static_cast<uint32_t>(-int64_t{amount});
        profile.SubtractCurrency(coins ? taken : 0, coins ? 0 : taken);
    }
    RefreshBar();
    // Put in front and kept: after 100 cash and then 50 coins, the second pop-up shows the coins
    // line, the cash line and then the message.
    m_message = Line(amount, icon) + m_message;
    ShowPopup(m_message, titleKind, false);
    // Only earnings are reported: 100 returns 100, while -30 returns 0 even though it was
    // subtracted.
    return std::max(amount, 0);
}

int32_t CInboxGiftMessage::applyCash()
{
    return payCurrency(m_cash.Get(), false, kCashIcon, kGiftTitle, true);
}

int32_t CInboxGiftMessage::applyCoins()
{
    return payCurrency(m_coins.Get(), true, kCoinsIcon, kGiftTitle, true);
}

int32_t CInboxGiftMessage::applyExperience()
{
    const int32_t amount = m_experience.Get();
    if (amount == 0)
        return 0;
    PlayerProfile& profile = GetCurrentProfile();
    // Read before SetExperience, which overwrites the level; the comparison below depends on
    // having the old one.
    const uint32_t oldLevel = profile.career.Lvl.Get();
    SetExperience(profile, int64_t{profile.career.XP.Get()} + amount);
    const uint32_t newLevel = profile.career.Lvl.Get();
    // A negative gift can lower the level, but only a rise is reported.
    if (oldLevel < newLevel)
    {
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        {
            Json::Value parameters(Json::objectValue);
            parameters["cash_balance"] = profile.career.Cash.Get();
            parameters["cash_earned"] = GameDataManager::GetInstance().GetLevelReward(static_cast<int>(oldLevel) + 1);
            parameters["total_cash_earned"] = profile.stats.CashEarned;
            tracking->addEvent(static_cast<TRACKING_EVENTS>(kLevelUpEvent), parameters);
        }
        if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
        {
            Json::Value parameters(Json::objectValue);
            parameters["level"] = newLevel;
            // The event may not go out at once: the queue keeps it until the service is started
            // and the tutorial step is done.
            crm->pushEvent("level_up", parameters);
        }
    }
    RefreshBar();
    m_message = Line(amount, kXpIcon) + m_message;
    ShowPopup(m_message, kGiftTitle, false);
    // This is the amount in the message, which can exceed the real gain when the total was
    // clamped.
    return std::max(amount, 0);
}

void CInboxGiftMessage::showReset(bool returnToStart)
{
    // Callers change the profile first, so the refreshed bar already shows the new balance.
    RefreshBar();
    ShowPopup(m_message, kGiftTitle, returnToStart);
}

int32_t CInboxGiftMessage::applyResetAccount()
{
    if (!m_resetAccount)
        return 0;
    ProfileSaveManager::GetInstance().ResetCurrentProfile();
    // Of the reset pop-ups, only this one asks to return to the start.
    ShowPopup(m_message, kGiftTitle, true);
    return 1;
}

int32_t CInboxGiftMessage::applyResetXp()
{
    if (!m_resetXp)
        return 0;
    // Sets the total outright instead of adding to it, and the level is worked out anew; no
    // level-up is reported from here.
    SetExperience(GetCurrentProfile(), m_resetXpValue.Get());
    showReset(false);
    return 1;
}

int32_t CInboxGiftMessage::applyResetCoins()
{
    if (!m_resetCoins)
        return 0;
    // A negative target becomes 0 before the cast; -5 would otherwise turn into 4294967291 coins.
    GetCurrentProfile().career.Coins.Set(static_cast<uint32_t>(std::max(m_resetCoinsValue.Get(), 0)));
    showReset(false);
    return 1;
}

int32_t CInboxGiftMessage::applyResetCash()
{
    if (!m_resetCash)
        return 0;
    // The same lower limit as for coins keeps a negative target from wrapping into a huge balance.
    GetCurrentProfile().career.Cash.Set(static_cast<uint32_t>(std::max(m_resetCashValue.Get(), 0)));
    showReset(false);
    return 1;
}

int32_t CInboxGiftMessage::applyInventoryCash()
{
    // The last argument is false, so a negative inventory total leaves the balance alone, unlike a
    // negative plain gift, and returns 0.
    return payCurrency(m_inventoryCash.Get(), false, kCashIcon, kInventoryTitle, false);
}

int32_t CInboxGiftMessage::applyInventoryCoins()
{
    return payCurrency(m_inventoryCoins.Get(), true, kCoinsIcon, kInventoryTitle, false);
}
