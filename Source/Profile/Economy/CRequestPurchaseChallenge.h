#pragma once

#include "Profile/Economy/CRequestPurchaseBase.h"

/// The entry to an asynchronous challenge, or a new search for its opponents: purchase id 2.
class CRequestPurchaseChallenge final : public CRequestPurchaseBase
{
public:
    static constexpr int32_t kPurchaseId = 2;

    CRequestPurchaseChallenge();

    void Save(Json::Value& element) const override;
    void Load(const Json::Value& element) override;
    using CRequestPurchaseBase::Init;
    void Init(int32_t id, int32_t menuLocation, int32_t price, int32_t priceOld, int32_t priceType, bool isFromNECP,
              bool isProChallenge, int32_t carNameId, int32_t carPower);
    void OnConfirmed() override;
    /// A challenge entry found in the save file is always refunded.
    void ResolveRestored() override;

private:
    bool m_isProChallenge = false;  ///< costs three times the normal entry
    int32_t m_carNameId = 0;        ///< the player's car at purchase time; 0 for none
    int32_t m_carPower = 0;         ///< its power rating with its upgrades
};
