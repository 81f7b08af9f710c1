/*
 * Carries a paid purchase from its pending state to a single settlement. Update acts on the state
 * set from outside and moves a confirmed or refused request to PURCHASE_DONE, which keeps a later
 * call from reporting or refunding it again. Prices pass through Encode and Decode, whose key
 * depends on where the object lies.
 */
#include "Profile/Economy/CRequestPurchaseBase.h"

#include "App/Text/StringManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"

#include <cstdint>

namespace
{

namespace json = cvwebtools::json;

// Takes a reference on purpose: a parameter by value would yield the address of the copy.
uint32_t AddressKey(const uint32_t& word)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&word));
}

}  // namespace

// A word equal to its own key decodes to 0, so a new request has both prices at zero.
CRequestPurchaseBase::CRequestPurchaseBase() : m_price(AddressKey(m_price)), m_priceOld(AddressKey(m_priceOld)) {}

uint32_t CRequestPurchaseBase::Encode(const uint32_t& word, int32_t value) const
{
    return static_cast<uint32_t>(value) ^ AddressKey(word);
}

int32_t CRequestPurchaseBase::Decode(const uint32_t& word) const
{
    return static_cast<int32_t>(word ^ AddressKey(word));
}

void CRequestPurchaseBase::Save(Json::Value& element) const
{
    element["OPRId"] = m_id;
    element["OPRMenuLocation"] = m_menuLocation;
    // Written decoded, since the encoded word means nothing at another address; Load encodes it
    // afresh.
    element["OPRPrice"] = GetPrice();
    element["OPRPriceOld"] = GetPriceOld();
    element["OPRPriceType"] = m_priceType;
    element["OPRIsFromNECP"] = m_isFromNECP;
}

// Leaves m_state alone, so a newly made request stays PURCHASE_RESTORED and its first Update
// decides it.
void CRequestPurchaseBase::Load(const Json::Value& element)
{
    m_id = json::AsInt(json::Member(element, "OPRId"));
    m_menuLocation = json::AsInt(json::Member(element, "OPRMenuLocation"));
    SetPrice(json::AsInt(json::Member(element, "OPRPrice")));
    SetPriceOld(json::AsInt(json::Member(element, "OPRPriceOld")));
    m_priceType = json::AsInt(json::Member(element, "OPRPriceType"));
    m_isFromNECP = json::AsBool(json::Member(element, "OPRIsFromNECP"));
}

void CRequestPurchaseBase::Init(int32_t id, int32_t menuLocation, int32_t price, int32_t priceOld, int32_t priceType,
                                bool isFromNECP)
{
    m_id = id;
    m_menuLocation = menuLocation;
    SetPrice(price);
    SetPriceOld(priceOld);
    m_priceType = priceType;
    m_isFromNECP = isFromNECP;
}

void CRequestPurchaseBase::Update()
{
    switch (m_state)
    {
    case PURCHASE_REFUSED:
        Refund();
        m_state = PURCHASE_DONE;
        break;
    case PURCHASE_CONFIRMED:
        OnConfirmed();
        m_state = PURCHASE_DONE;
        break;
    case PURCHASE_RESTORED: ResolveRestored(); break;
    default: break;
    }
}

// Has no guard of its own against a second call; the credit stays single because Update leaves the
// refused state right after it.
void CRequestPurchaseBase::Refund()
{
    const char* text = g_stringManager ? g_stringManager->GetText(m_refundTextId) : nullptr;
    ProfileMenuHooks::Get().ShowAlertboxRefund(text ? text : "", GetPrice(), IsPaidInCoins());
    GetCurrentProfile().AddCurrencyAmount(GetPrice(), IsPaidInCoins());
}
