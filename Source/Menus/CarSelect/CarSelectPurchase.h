#pragma once

// The tracking frame that every purchase of the garage puts around its payment.

#include <cstdint>

namespace carselect
{

// Item categories of the purchase reports.
constexpr int32_t kItemCategoryMechanic = 108671;
constexpr int32_t kItemCategoryPaint = 108674;
constexpr int32_t kItemNamePaint = 108930;

/// Before paying: the pending screen event keeps only "redirection", "oor_cash" and "oor_currency".
void KeepPurchaseTracking();
/// After paying: the item's values, the spend action, the current car and where it was bought.
void SetPurchaseTracking(int32_t category, int32_t itemName, int32_t priceDiscount);

/// The player closed the log-in prompt, and has bought no upgrade since.
bool IsConnectPopUpClosed();

}  // namespace carselect
