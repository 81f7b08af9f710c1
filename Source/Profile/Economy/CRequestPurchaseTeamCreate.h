#pragma once

#include "Profile/Economy/CRequestPurchaseBase.h"

/// The creation of a team: purchase id 7.
class CRequestPurchaseTeamCreate final : public CRequestPurchaseBase
{
public:
    static constexpr int32_t kPurchaseId = 7;

    CRequestPurchaseTeamCreate();

    void OnConfirmed() override;
    /// Confirmed when the player's team is there once the clan manager has looked it up, refunded when it is not.
    void ResolveRestored() override;
};
