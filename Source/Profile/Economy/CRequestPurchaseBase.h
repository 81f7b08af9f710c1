#pragma once

#include <json/value.h>

#include <cstdint>

/// Where a purchase that waits for an online outcome stands. The state is not saved.
enum ePurchaseRequestState : int32_t
{
    PURCHASE_RESTORED = 0,   ///< read from the save file; its outcome is still to be decided
    PURCHASE_PENDING = 1,    ///< waiting for the online outcome
    PURCHASE_CONFIRMED = 2,  ///< the online operation succeeded
    PURCHASE_REFUSED = 3,    ///< the online operation failed; the price is given back
    PURCHASE_DONE = 4,       ///< settled; dropped at the next update of the list
};

/// A purchase with the game's currencies that counts only when an online operation succeeds: the price is taken at
/// once and given back when the operation fails. The two amounts are never held in plain; a request therefore stays
/// where it was made and is never copied.
class CRequestPurchaseBase
{
public:
    CRequestPurchaseBase();
    virtual ~CRequestPurchaseBase() = default;
    CRequestPurchaseBase(const CRequestPurchaseBase&) = delete;
    CRequestPurchaseBase& operator=(const CRequestPurchaseBase&) = delete;

    /// One element of the save file's list.
    virtual void Save(Json::Value& element) const;
    virtual void Load(const Json::Value& element);
    /// `priceType` 0 means coins, any other cash.
    virtual void Init(int32_t id, int32_t menuLocation, int32_t price, int32_t priceOld, int32_t priceType,
                      bool isFromNECP);
    /// Acts on the state: a confirmation is reported, a refusal refunded, a restored request decided.
    virtual void Update();
    /// What a confirmed purchase reports.
    virtual void OnConfirmed() = 0;
    /// Shows the refund alert and gives the price back to the current profile.
    virtual void Refund();
    /// Decides the outcome of a request read from the save file, or leaves it for the next update.
    virtual void ResolveRestored() = 0;

    void SetState(int32_t state) { m_state = state; }
    int32_t GetState() const { return m_state; }
    int32_t GetId() const { return m_id; }

protected:
    int32_t GetPrice() const { return Decode(m_price); }
    int32_t GetPriceOld() const { return Decode(m_priceOld); }
    bool IsPaidInCoins() const { return m_priceType == 0; }

    int32_t m_state = PURCHASE_RESTORED;
    int32_t m_id = 0;            ///< the misc item bought: 2 a challenge entry, 7 a team creation
    int32_t m_menuLocation = 0;  ///< the screen of the purchase, for tracking
    bool m_isFromNECP = false;   ///< bought from the not-enough-currency pop-up
    int32_t m_priceType = 0;     ///< 0 coins, any other value cash
    int32_t m_refundTextId = 0;  ///< packed text id of the refund message

private:
    /// The amount XOR-ed with the address of the very word that holds it.
    uint32_t Encode(const uint32_t& word, int32_t value) const;
    int32_t Decode(const uint32_t& word) const;
    void SetPrice(int32_t price) { m_price = Encode(m_price, price); }
    void SetPriceOld(int32_t price) { m_priceOld = Encode(m_priceOld, price); }

    uint32_t m_price = 0;
    uint32_t m_priceOld = 0;
};
