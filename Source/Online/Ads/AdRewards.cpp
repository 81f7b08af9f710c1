/*
 * Credits ad money through AdServices. The cash is added first, so the currency bar and the
 * balance and lifetime total in the tracking event already include it.
 */
#include "Online/Ads/AdRewards.h"

#include "Online/Ads/AdServices.h"

void CreditAdReward(AdServices& services, int32_t provider, int32_t amount)
{
    if (amount < 1)
        return;
    services.addEarnedCash(amount);
    services.refreshCurrencyBar();
    Json::Value parameters(Json::objectValue);
    parameters["cash_balance"] = Json::UInt(services.getCashBalance());
    parameters["cash_earned"] = Json::Int(amount);
    parameters["provider"] = Json::Int(provider);
    parameters["total_cash_earned"] = Json::UInt(services.getTotalEarnedCash());
    services.trackEvent(kAdRewardEvent, parameters);
}
