/*
 * Lets online code read the current state and open, refresh or close the pop-ups for connection
 * errors, missing internet, save conflicts and bans, without knowing the game's own classes. The
 * class adds no data members of its own, so GameSocialServices can make a temporary one for a
 * single call.
 */
#pragma once

#include "Online/OnlineServices.h"

/// The online manager's view of the game's states and menus.
class GameOnlineServices final : public OnlineServices
{
public:
    int32_t GetCurrentStateId() const override;
    std::string GetCurrentStateName() const override;
    bool IsInMenus() const override;
    void ShowConnectionErrorPopUp(const std::string& text, const std::string& okText) override;
    void RefreshConnectionErrorPopUp() override;
    void CloseConnectionErrorPopUp() override;
    void ShowNoInternetPopUp(const std::string& text) override;
    void ShowSaveConflictPopUp(const std::string& text, const std::string& onlineText,
                               const std::string& deviceText) override;
    void ShowGameBanPopUp(const std::string& text, const std::string& supportText) override;
    void CloseGameBanPopUp() override;
    void ShowSocialBanPopUp(const std::string& text, const std::string& okText,
                            const std::string& supportText) override;
    void RefreshCurrencyBar() override;
};
