#pragma once

#include <cstdint>
#include <string>

/// What the social manager needs of the menus and the race above it; the application fills it in, tests give their
/// own. Without services the social manager shows nothing and counts no race reward.
class SocialServices
{
public:
    virtual ~SocialServices() = default;

    /// The currency bar's "no_internet" pop-up.
    virtual void ShowNoInternetPopUp(const std::string& text) = 0;
    /// The currency bar's information pop-up.
    virtual void ShowInfoPopup(const std::string& text) = 0;
    /// The currency bar's notification: 0 photo post failed, 1 photo posted, 2 invitation failed, 3 invitation sent.
    virtual void ShowNotification(int32_t kind) = 0;
    /// The "banned_from_social" pop-up with its OK and customer-support buttons.
    virtual void ShowSocialBanPopUp(const std::string& text, const std::string& okText,
                                    const std::string& supportText) = 0;
    /// Whether the currency bar's pop-up of that name is open.
    virtual bool IsPopUpOpen(const char* name) const = 0;
    /// The "sns_logging" pop-up shows the text as its loading state.
    virtual void ShowLoggingInState(const std::string& text) = 0;
    /// The coins that the player's finishing place of the last race paid.
    virtual int32_t GetLastRacePlacementCurrency() const = 0;
    /// The currency bar shows the player's figures and name again.
    virtual void RefreshCurrencyBar() = 0;
    /// The main menu shows itself afresh at its next update: the player's whole online profile has arrived.
    virtual void RefreshMainMenu() = 0;
};
