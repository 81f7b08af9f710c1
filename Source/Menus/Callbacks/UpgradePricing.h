#pragma once

// The rules by which an upgrade's offer and its purchase price the job and the payment in cash.

struct CTemplateUpgrade;

namespace menu_callbacks
{

/// A price converted to cash with the cash surcharge; at least 1.
int CashPriceWithSurcharge(int price);
/// s: the upgrade's base time scaled by the tier of the car.
int UpgradeJobSeconds(const CTemplateUpgrade& upgrade, int carId);

}  // namespace menu_callbacks
