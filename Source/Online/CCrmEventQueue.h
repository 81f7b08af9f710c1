#pragma once

#include "App/Core/OwnedSingleton.h"

#include <json/forwards.h>

#include <string>

/// Feeds named game events to the customer-relations service, which answers with offers and gifts.
class CCrmEventQueue : public OwnedSingleton<CCrmEventQueue>
{
public:
    /// Dropped unless the service has been started and the player is through the tutorial.
    void pushEvent(const std::string& name, const Json::Value& parameters);
    /// Every requested change of screen, by `eMenus` id, also to the screen that is current.
    void onGameStateEvent(int currentMenu, int newMenu);
};
