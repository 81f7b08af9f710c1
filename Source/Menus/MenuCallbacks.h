#pragma once

// The global callbacks that every menu movie may call by name, one registration function for each family. The menu
// manager's constructor runs them all; a name registered again replaces the earlier function.

/// CBShowMenu, CBHideMenu, CBMenuFinishTransition, the menu stack queries and the modal requests.
void RegisterMenuNavigationCallbacks();
/// The platform, the screen, the clock, the language, the network and the debug switches.
void RegisterMenuDeviceCallbacks();
/// Alert boxes, the tutorial's voice-overs and highlighted objects.
void RegisterMenuTutorialCallbacks();
/// The currency bar's pop-ups, its friends list and its buttons.
void RegisterMenuPopUpCallbacks();
/// What the race paid, achievements' texts, and the statistics that movies add to.
void RegisterMenuRewardCallbacks();
/// Buying cars, missed event groups and race mods.
void RegisterMenuPurchaseCallbacks();
/// Championship awards, time-limited event bonuses, campaign stars and the race-mode flags.
void RegisterMenuProgressCallbacks();
/// The player's money, cars, upgrade stages and the profile screen's mode.
void RegisterMenuCarQueryCallbacks();
/// A car's displayed figures and power rating.
void RegisterMenuCarStatsCallbacks();
/// A car's description, price, promotion and picture.
void RegisterMenuCarDataCallbacks();
/// The dealer's and the garage's car list, and the choice of the current car and of the race's car.
void RegisterMenuCarListCallbacks();
/// The menu scene's showroom car, its headlights, and the car lists' filters.
void RegisterMenuShowroomCallbacks();
/// A car's upgrade stages and the mechanics' jobs on it.
void RegisterMenuUpgradeStateCallbacks();
/// Upgrades on offer, their prices and times.
void RegisterMenuUpgradeOfferCallbacks();
/// Buying upgrades and assigning mechanics.
void RegisterMenuUpgradePurchaseCallbacks();
/// Suggested upgrades and boosts.
void RegisterMenuSuggestionCallbacks();
/// Finishing mechanics' jobs for cash, and a car's race count and condition.
void RegisterMenuMechanicJobCallbacks();
/// Track, championship and bracket texts, and the daily-race mode.
void RegisterMenuEventCallbacks();
/// Level-up rewards, coins for cash, the rate pop-up and the outside pages.
void RegisterMenuCurrencyCallbacks();
/// The keyboard and the checks of entered names.
void RegisterMenuKeyboardCallbacks();
/// The race camera, challenge races and the server's time.
void RegisterMenuCameraCallbacks();

/// The team requests that the team screens wait on, and the team view's and team pop-ups' openings.
void RegisterMenuTeamCallbacks();
/// The social log-in's pop-ups and the choice of save.
void RegisterMenuSocialCallbacks();

/// Runs every registration function above.
void RegisterMenuCallbacks();
