#pragma once

#include <cstdint>

class AdServices;

/// Tracking providers of the reward sources.
inline constexpr int32_t kProviderOfferWall = 106797;
inline constexpr int32_t kProviderAdSpace = 106798;
inline constexpr int32_t kProviderVideo = 106799;
inline constexpr int32_t kProviderMediation = 106800;
inline constexpr int32_t kProviderHouseOffer = 119222;
/// Reported with every credit of ad money.
inline constexpr int32_t kAdRewardEvent = 51902;

/// Money earned from ads is credited as earned cash: the currency bar shows the new balance and the credit is
/// tracked with its provider. An amount below 1 credits and reports nothing.
void CreditAdReward(AdServices& services, int32_t provider, int32_t amount);
