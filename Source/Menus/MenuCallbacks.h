#pragma once

// The global callbacks that every menu movie may call by name, one registration function for each family. The menu
// manager's constructor runs them all; a name registered again replaces the earlier function.

/// CBShowMenu, CBHideMenu, CBMenuFinishTransition, the menu stack queries and the modal requests.
void RegisterMenuNavigationCallbacks();
/// The platform, the screen, the clock, the language, the network and the debug switches.
void RegisterMenuDeviceCallbacks();
/// Alert boxes and the tutorial's highlighted objects.
void RegisterMenuTutorialCallbacks();

/// Runs every registration function above.
void RegisterMenuCallbacks();
