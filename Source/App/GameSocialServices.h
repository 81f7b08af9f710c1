#pragma once

#include "Online/SocialServices.h"

/// The social manager's view of the game: the currency bar's pop-ups and notifications, and the last race's place.
class GameSocialServices final : public SocialServices
{
public:
    void ShowNoInternetPopUp(const std::string& text) override;
    void ShowInfoPopup(const std::string& text) override;
    void ShowNotification(int32_t kind) override;
    void ShowSocialBanPopUp(const std::string& text, const std::string& okText,
                            const std::string& supportText) override;
    bool IsPopUpOpen(const char* name) const override;
    void ShowLoggingInState(const std::string& text) override;
    int32_t GetLastRacePlacementCurrency() const override;
    void RefreshCurrencyBar() override;
    void RefreshMainMenu() override;
};
