#pragma once

#include <cstdint>

/// What a purchase that waits for an online step answers the menu: bought, or the currency that was short.
enum class OnlinePurchaseResult : int32_t
{
    Bought = 0,
    AlreadyWaiting = 1,  ///< a purchase of the same kind waits for its outcome; nothing is charged
    ShortOfCoins = 2,
    ShortOfCash = 3,
    NothingToDraw = 4,  ///< a new draw while the current one runs, or with no challenge; nothing is charged
};

/// The entry of a new challenge, or a new opponent search for the current one (`reroll`): the price is taken, the
/// online step starts, and the purchase waits for its outcome, refunded when it fails. A new draw is sold only when
/// the current challenge's rewards have arrived or failed, since only then does the manager draw again.
OnlinePurchaseResult BuyChallengeEntry(bool pro, bool fromNotEnoughCurrency, bool reroll);
/// The price of a team's creation; the team itself is created by the menu's next step.
OnlinePurchaseResult BuyTeamCreation(bool fromNotEnoughCurrency);

/// The entry price of a challenge for the player's current car and level: the current one, or the one before any
/// discount with `previous`.
int32_t GetChallengeEntryPrice(bool pro, bool previous);
