#pragma once

#include "Profile/CryptedVar.h"

#include <json/value.h>

#include <cstdint>
#include <string>

/// One gift of the inbox, as the customer care sends it: amounts to pay, balances to reset, and the text of its
/// pop-ups. Lives while the message manager applies one pending gift.
///
/// A gift message is {"type":"gift","to":credential,"body":"<JSON text>"}; the body is
/// {"message":text?,"gifts":[{"name":kind,"value":"<decimal text>"}]}, kinds compared in lower case.
class CInboxGiftMessage
{
public:
    CInboxGiftMessage() = default;
    CInboxGiftMessage(const CInboxGiftMessage&) = delete;
    CInboxGiftMessage& operator=(const CInboxGiftMessage&) = delete;

    void parse(const Json::Value& message);
    /// Applies every kind in turn, opening a pop-up for each, then reports the gift to tracking. Saves nothing:
    /// the message manager saves the balances and the emptied gift list together.
    void apply();

    /// Each returns the amount paid when positive, else 0.
    int32_t applyCash();
    int32_t applyCoins();
    int32_t applyExperience();
    /// Each returns 1 when its kind was in the gift.
    int32_t applyResetAccount();
    int32_t applyResetXp();
    int32_t applyResetCoins();
    int32_t applyResetCash();
    int32_t applyInventoryCash();
    int32_t applyInventoryCoins();

private:
    int32_t payCurrency(int32_t amount, bool coins, const char* icon, int32_t titleKind, bool subtractNegative);
    void showReset(bool returnToStart);

    std::string m_message;  ///< the rich text of the pop-ups; the sender's text in it is escaped
    CryptedVar<int32_t> m_cash;
    CryptedVar<int32_t> m_coins;
    CryptedVar<int32_t> m_experience;
    CryptedVar<int32_t> m_resetCashValue;
    CryptedVar<int32_t> m_resetCoinsValue;
    CryptedVar<int32_t> m_resetXpValue;
    CryptedVar<int32_t> m_inventoryCash;   ///< the sum of every "inventory.cash"
    CryptedVar<int32_t> m_inventoryCoins;  ///< the sum of every "inventory.coins"
    bool m_resetAccount = false;
    bool m_resetXp = false;
    bool m_resetCoins = false;
    bool m_resetCash = false;
    std::string m_to;  ///< the recipient's credential, as the message gives it
};
