#pragma once

#include "Menus/BaseMenu.h"
#include "swfplayer/host/CharacterHandle.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class CClan;
struct SClanCallbackData;

namespace swfplayer
{
class ASObject;
}

/// The currency bar drawn over the other menus: cash, coins, stars, the player's name and avatar, a back and a shop
/// button; and the host of the game's pop-up windows, which the bar's movie keeps in its own pop-up manager. It stays
/// loaded across states.
///
/// Every static operation finds the bar in its movie slot and does nothing (null, false) when the movie is not
/// loaded, so that any part of the game may call it. Game thread only, except `OnManagerEvent`.
class MenuFreemium : public BaseMenu<MenuFreemium>
{
public:
    explicit MenuFreemium(const MenuMovieDesc& row);
    /// Withdraws the listener from the managers it was handed to; pending actions are dropped.
    ~MenuFreemium() override;

    /// Advances the movie, runs at most one delayed action and updates the alert boxes.
    void update(int dtMs, bool passOn) override;
    /// Finds the root and the two back buttons.
    void LoadMovie() override;
    void RegisterCallbacks() override;
    /// Activates the bar, sends its data and hides it until the first state shows it.
    void OnLoaded() override;
    /// Kind 1 is the player's name, kind 2 a team's name; other kinds are ignored.
    void OnKeyboardText(int kind, const std::string& text, bool accepted) override;
    void OnDelayedAction(const DelayedAction& action) override;

    /// The manager listener: appends (event, low byte of value, -1, "") to the menu's queue. Any thread; a null
    /// menu is ignored.
    static void OnManagerEvent(int32_t eventId, int32_t value, void* menu);

    // The bar.
    static void SetFreemiumBarData();
    /// Cash, coins, stars, name and avatar of the current profile; null when the movie is not loaded.
    static swfplayer::ASObject* BuildFreemiumBarData();
    static void SetFreemiumBarVisible(bool visible);
    /// 0 hides the bar; 2 "carselect", 3 "mainmenu", any other "full".
    static void SetFreemiumBarType(int32_t type);
    static void CallFreemiumBarOnNewMenu(int32_t scriptMenuId);
    static void SetBackButtonVisible(bool visible);
    /// The desktop's Escape key: closes the newest pop-up as its negative button does, else presses the bar's back
    /// button where the bar shows it. False when neither is there, or the movie is not loaded.
    static bool OnBackKey();
    /// The movie's answer; false when it is not loaded.
    static bool SetDisabledShopButton(bool disabled);
    static void DisableAllFreemiumBarButtons(bool disabled);

    // Pop-ups. States: 1 normal, 2 loading, 3 closing.
    static void CreateNewPopUp(const std::string& name, int32_t type);
    /// Nothing when the object is null.
    static void UpdatePopUp(const std::string& name, swfplayer::ASObject* state);
    static void ClosePopUp(const std::string& name);
    static void DeletePopUp(const std::string& name);
    static bool PopUpExist(const char* name);
    /// A new empty object of the bar movie's player; null when the movie is not loaded.
    static swfplayer::ASObject* NewScriptObject();
    /// Creates the pop-up and sends its first state. A button is sent when it has a handler; the text when it is
    /// not empty. Nothing opens while a tutorial step is highlighted.
    static void CreatePopUp(const std::string& name, const std::string& leftText, const std::string& leftHandler,
                            const std::string& rightText, const std::string& rightHandler, const std::string& okText,
                            const std::string& okHandler, const std::string& normalText, int32_t type,
                            const std::string& negativeHandler);
    /// Also ends any keyboard entry.
    static void ShowNoInternetPopUp(const std::string& text);
    /// The player is banned from the social features: one pop-up says so, with the configured text when there is
    /// one; nothing while it is shown.
    static void ShowSocialBanPopUp();
    /// A new price list: the shop's banner and, in the garage, the tiers' and the upgrade buttons' promotions.
    static void ShowPromotions();
    static void ShowConnectionErrorPopUp(const char* text, const char* okText);
    static void ResetConnectionErrorPopUp();
    /// Also lets the online manager open the next error pop-up.
    static void CloseConnectionErrorPopUp();
    /// A type of -1 means 1.
    static void ShowCustomerCarePopUp(const char* text, int32_t headingKind, int32_t type);
    /// "customer_care" and a running number from 0.
    static std::string NextCustomerCarePopUpName();
    static void ShowSnsMessagePopUp(const char* text);
    /// A car given by the CRM. In the menus (`inMenus` 1) its second button takes the player to the car; in a race it
    /// has one button and the countdown hides its numbers. Remembers the car in `m_crmGiftCarId`.
    static void ShowCRMCarGiftPopUp(const std::string& message, int32_t carId, int32_t inMenus);
    /// A crew item given by the CRM: one OK button.
    static void ShowCRMBoostGiftPopUp(const std::string& message, int32_t inMenus);
    static void CloseSnsLoggingPopUp();

    // The bar movie's own pop-ups and notices.
    static void ShowPopUpNEC(int32_t missingCoins, int32_t value);
    /// The cash that a purchase lacks.
    static void ShowPopUpNotEnoughCash(int32_t missingCash);
    static void CloseNECPopUp();
    static void ShowRateGamePopUp();
    static void ShowInfoPopup(const std::string& text);
    static void ShowAchievement(int32_t index);
    static void ShowNotification(int32_t kind);
    /// Calls the method of the character at the path of a movie, only while the state is the current screen; false
    /// when it is not, or the movie is not loaded.
    static bool InvokeIfCurrentState(int32_t state, int32_t movieIndex, const char* path, const char* method);
    static void ShowEnterNamePopUp();
    /// The second number sent is the script menu id of the state.
    static void ShowTutotialToolTip(int32_t step, int32_t stateId);
    static void HideTutotialToolTip();
    /// Which movie, and which function in it, the not-enough-currency pop-up calls back; -1 and "" for none.
    static void SetNECPopupSignalParams(int32_t movieIndex, const std::string& functionPath);
    static int32_t GetNECPopupSignalMovieIndex();
    static const std::string& GetNECPopupSignalFunctionPath();

    // The team pop-ups.
    /// The clan manager's listener of the pop-ups' requests: queues (kind, result == 0, -1, the request's text) on
    /// the menu of the request's user pointer. Any thread; no menu, no action.
    static void OnClanRequestDone(int32_t kind, int32_t result, boost::shared_ptr<CClan> clan,
                                  boost::shared_ptr<SClanCallbackData> data);
    /// The red, green and blue of the two team colours of those indexes, as "ColP_r".."ColS_b"; a colour that the
    /// list does not hold is not written.
    static void FillTeamColors(int32_t first, int32_t second, swfplayer::ASObject& object);

    /// The bar of the loaded movie; null when none is loaded.
    static MenuFreemium* GetLoaded();

    /// Car of the last car-gift pop-up; -1 for none.
    int32_t m_crmGiftCarId = -1;

private:
    void FindBackButtons();

    swfplayer::CharacterHandle m_backButton;
    swfplayer::CharacterHandle m_backButtonIPhone5;
};
