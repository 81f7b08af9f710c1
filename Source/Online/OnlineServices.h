#pragma once

#include <cstdint>
#include <string>

/// What the online manager needs of the game's states and menus; the application fills it in.
class OnlineServices
{
public:
    virtual ~OnlineServices() = default;

    /// The id of the state on top of the stack; -1 with none.
    virtual int32_t GetCurrentStateId() const = 0;
    /// Its name, such as "GS_MenuMain"; empty with none.
    virtual std::string GetCurrentStateName() const = 0;
    /// Neither loading nor racing.
    virtual bool IsInMenus() const = 0;

    /// The currency bar's "connection_error" pop-up with its retry and close buttons.
    virtual void ShowConnectionErrorPopUp(const std::string& text, const std::string& okText) = 0;
    virtual void RefreshConnectionErrorPopUp() = 0;
    virtual void CloseConnectionErrorPopUp() = 0;
    /// The currency bar's "no_internet" pop-up.
    virtual void ShowNoInternetPopUp(const std::string& text) = 0;
    /// The "save_file_conflict" pop-up: the text, and the buttons that keep the online and the device's save.
    virtual void ShowSaveConflictPopUp(const std::string& text, const std::string& onlineText,
                                       const std::string& deviceText) = 0;
    /// The blocking "banned_from_game" pop-up, whose only button opens customer support.
    virtual void ShowGameBanPopUp(const std::string& text, const std::string& supportText) = 0;
    /// Closes it when it is open.
    virtual void CloseGameBanPopUp() = 0;
    /// The "banned_from_social" pop-up for one network that is logged out.
    virtual void ShowSocialBanPopUp(const std::string& text, const std::string& okText,
                                    const std::string& supportText) = 0;
    /// The currency bar shows the current profile's balances again.
    virtual void RefreshCurrencyBar() = 0;
};
