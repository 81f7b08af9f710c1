/*
 * Drives the currency bar's movie and gives the rest of the game its way to open, fill and close
 * the bar's pop-ups. Manager events and team outcomes are queued with AddAction and worked off
 * from update, where OnDelayedAction offers each to the team handler, then the social one, then
 * its own switch. A pop-up is first created by name and then sent a script object holding its
 * state, texts and buttons; a button carries only a function name, which the script calls on a
 * click. CallBar looks the movie up on each call and does nothing while the slot is empty.
 */
#include "Menus/Freemium/MenuFreemium.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextInput.h"
#include "Data/GameDataManager.h"
#include "Menus/AlertBoxes.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuTables.h"
#include "Menus/Race/MenuHUD.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CAdPointCutManager.h"
#include "Online/CChallengeManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <array>
#include <utility>

namespace
{

// Texts of the bar's own pop-ups.
constexpr int kTextOk = 196608;                   // pack 3, entry 0
constexpr int kTextCustomerCareOk = 262166;       // pack 4, entry 22
// Also the label of the right-hand button in the social-ban pop-up, which leads to customer
// support.
constexpr int kTextCustomerCareHeading = 196819;  // pack 3, entry 211
// The heading for each headingKind other than 1 in ShowCustomerCarePopUp.
constexpr int kTextMessageHeading = 197070;       // pack 3, entry 462
constexpr int kTextGoToCar = 196941;              // pack 3, entry 333

// The CRM gifts' pop-ups.
constexpr const char* kCarGiftPopUp = "crm_car_gift";
constexpr const char* kBoostGiftPopUp = "crm_boost_gift";
constexpr int32_t kGiftPopUpType = 1;

// Sent as m_desiredState. The value between them, 2, is the loading state that the social log-in
// uses.
constexpr int kStateNormal = 1;
constexpr int kStateClosing = 3;

/// Numbers the customer-care pop-ups, so that several can be open at once.
int32_t s_customerCareCount = 0;

// Whom the not-enough-currency pop-up calls back.
int32_t s_necSignalMovieIndex = -1;
// Both values live outside the menu object, so they survive a reload of the bar and hold until
// SetNECPopupSignalParams replaces them. An index of -1 means that nothing has been set yet.
std::string s_necSignalFunctionPath;

// Script numbers are doubles here, and a double holds each 32-bit integer exactly.
swfplayer::ASValue Number(int32_t value)
{
    return swfplayer::ASValue(static_cast<double>(value));
}

swfplayer::ASValue Text(const std::string& text)
{
    return swfplayer::ASValue(swfplayer::String(text));
}

/// Whatever plays in the bar's slot; null when it is empty.
MenuMovie* BarMovie()
{
    // Accepts whatever movie is in the slot, which is enough for script calls. GetLoaded is the
    // stricter lookup, for code that needs the MenuFreemium object itself.
    MenuManager* manager = MenuManager::Instance();
    return manager ? manager->GetMovie(kMovieFreemiumBar) : nullptr;
}

/// The root of the bar's movie; an empty handle when it is not loaded.
swfplayer::CharacterHandle BarRoot()
{
    // Callers test isValid before they use the handle, since a missing bar is an ordinary case and
    // not an error.
    MenuMovie* bar = BarMovie();
    return bar ? bar->getRootHandle() : swfplayer::CharacterHandle();
}

/// Calls a function of the bar's root and drops its answer.
void CallBar(const char* method, std::initializer_list<swfplayer::ASValue> arguments = {})
{
    swfplayer::CharacterHandle root = BarRoot();
    if (root.isValid())
        root.invokeMethod(method, arguments);
}

// Unlike a raw lookup it does not return null, so the result can go straight into a std::string.
const char* GameText(int id)
{
    const char* text = g_stringManager ? g_stringManager->GetText(id) : nullptr;
    return text ? text : "";
}

/// {"m_text": text, "m_onClickFunction": handler}
swfplayer::ASObject* ButtonState(const std::string& text, const std::string& handler)
{
    // Null while the bar has no player. CreatePopUp and the gift pop-ups check for the bar before
    // they build their buttons.
    swfplayer::ASObject* button = MenuFreemium::NewScriptObject();
    if (!button)
        return nullptr;
    button->setMemberByName("m_onClickFunction", Text(handler));
    button->setMemberByName("m_text", Text(text));
    return button;
}

swfplayer::ASObject* TextState(const std::string& text)
{
    swfplayer::ASObject* state = MenuFreemium::NewScriptObject();
    if (state)
        state->setMemberByName("m_text", Text(text));
    return state;
}

/// What the profile and the economy show go to the bar while it exists.
class BarProfileHooks final : public ProfileMenuHooks
{
public:
    void SetFreemiumBarData() override { MenuFreemium::SetFreemiumBarData(); }
    void ShowPopUpNEC(int32_t missingCoins, int32_t valueInCash) override
    {
        MenuFreemium::ShowPopUpNEC(missingCoins, valueInCash);
    }
    void ShowPopUpNotEnoughCash(int32_t missingCash) override { MenuFreemium::ShowPopUpNotEnoughCash(missingCash); }
    void ShowAchievement(int32_t id) override { MenuFreemium::ShowAchievement(id); }
    /// The messages of the game's inbox and its gifts: a customer-care pop-up under the customer-care heading.
    void ShowMessagePopup(const std::string& message) override
    {
        // Heading 1 selects the customer-care text in ShowCustomerCarePopUp, where another value
        // would give the message heading. The type is handed on to the script as the kind of
        // pop-up.
        constexpr int32_t kCustomerCareHeading = 1;
        constexpr int32_t kMessageType = 2;
        MenuFreemium::ShowCustomerCarePopUp(message.c_str(), kCustomerCareHeading, kMessageType);
    }
    void ShowAlertboxRefund(const std::string& text, int32_t amount, bool coins) override
    {
        // Refunds use the menu manager's alert box, not a pop-up of the bar.
        if (MenuManager* manager = MenuManager::Instance())
            manager->ShowAlertboxRefund(text, amount, coins);
    }
    void ShowDynamicXP(int32_t slot, int32_t coins) override { MenuHUD::ShowDynamicXP(slot, coins); }
    void ClearDynamicXPPopUps() override { MenuHUD::ClearDynamicXPPopUps(); }
    void CreatePopUp(const PopUp& popUp) override
    {
        // The empty left and right handlers make CreatePopUp leave those buttons out, so a pop-up
        // requested by the profile has an OK button at most.
        MenuFreemium::CreatePopUp(popUp.name, "", "", "", "", popUp.okText, popUp.okHandler, popUp.body, popUp.kind,
                                  popUp.negativeAction);
    }
    void ClosePopUp(const std::string& name) override { MenuFreemium::ClosePopUp(name); }
    void OnCarSwitch() override { MenuCarSelect::OnCarSwitch(); }
    void ShowCarGiftPopup(const std::string& message, int32_t carId, bool offerButton) override
    {
        // With 1 the gift offers two buttons, OK and go to the car; with 0 it has OK alone and
        // holds back the race countdown.
        MenuFreemium::ShowCRMCarGiftPopUp(message, carId, offerButton ? 1 : 0);
    }
    void ShowBoostGiftPopup(const std::string& message, bool offerButton) override
    {
        // The flag changes no button here: 0 merely holds back the race countdown.
        MenuFreemium::ShowCRMBoostGiftPopUp(message, offerButton ? 1 : 0);
    }
    void RefreshUpgradeButtons() override
    {
        if (MenuManager* manager = MenuManager::Instance())
            manager->CallMovie(kMovieGarage, "menu_carselect", "setPromosOnUpgradeAndPaintButtons");
    }
};

// The hooks object has no data of its own and lives as long as the program, so the pointer handed
// to Install outlasts each bar menu.
BarProfileHooks s_profileHooks;

}  // namespace

MenuFreemium::MenuFreemium(const MenuMovieDesc& row) : BaseMenu<MenuFreemium>(row)
{
    m_file = kMovieFreemiumBar;
    // Each manager keeps one listener; the last menu made wins. Managers that do not exist yet are not made here.
    auto listener = [this](int32_t code, int32_t value) { OnManagerEvent(code, value, this); };
    // The listener holds this menu's pointer, so each one set here must be cleared in the
    // destructor; a manager added to this list needs its counterpart there.
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->SetPriceListener(listener);
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->setRewardListener(listener);
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->setThirdListener(listener);
    if (TimersManager* timers = TimersManager::FindInstance())
        timers->SetListener(listener);
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setListener(listener);
    // From here on the profile and economy code reaches the bar, the HUD and the garage through
    // these hooks.
    ProfileMenuHooks::Install(&s_profileHooks);
}

// The hooks and listeners are cleared without asking who set them, so an old bar menu has to be
// gone before a new one is made.
MenuFreemium::~MenuFreemium()
{
    ProfileMenuHooks::Install(nullptr);
    // The managers outlive the menu: they must not report to it once it is gone.
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->SetPriceListener(nullptr);
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->setRewardListener(nullptr);
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->setThirdListener(nullptr);
    if (TimersManager* timers = TimersManager::FindInstance())
        timers->SetListener(nullptr);
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setListener(nullptr);
}

// The cast yields null when the slot is empty or holds a movie of another class, so one test
// covers both cases.
MenuFreemium* MenuFreemium::GetLoaded()
{
    MenuManager* manager = MenuManager::Instance();
    return manager ? dynamic_cast<MenuFreemium*>(manager->GetMovie(kMovieFreemiumBar)) : nullptr;
}

// May be called at any point of a manager's work, so it only queues the event; the reaction runs
// later from update.
void MenuFreemium::OnManagerEvent(int32_t eventId, int32_t value, void* menu)
{
    if (!menu)
        return;
    DelayedAction action;
    action.m_id = eventId;
    // Only the low byte counts as the success flag: 1 and 0x101 give true, while 0 and 0x100 give
    // false. The action's other members keep their defaults.
    action.m_success = (value & 0xff) != 0;
    static_cast<MenuFreemium*>(menu)->AddAction(action);
}

void MenuFreemium::OnDelayedAction(const DelayedAction& action)
{
    // The first handler that knows the id consumes it, so an id used by the team or social handler
    // never reaches the switch below.
    if (freemium::ExecuteTeamAction(action) || freemium::ExecuteSocialAction(action))
        return;
    // Two stages of one event: the first lets the kept race results go out, the second, if
    // successful, applies the ban flags.
    constexpr int32_t kMyOnlineProfileReceived = 0x80000;
    constexpr int32_t kMyOnlineProfileApplied = 0x80001;
    switch (action.m_id)
    {
    // An event without the success flag is ignored and opens no pop-up.
    case COnlineManager::kSocialBanEvent:
        if (action.m_success)
            ShowSocialBanPopUp();
        break;
    case kMyOnlineProfileReceived:
        // The player is known online again: the race results kept while he was not go now.
        CChallengeManager::GetInstance().sendPendingResults();
        break;
    case kMyOnlineProfileApplied:
        if (action.m_success)
            if (CSocialManager* social = CSocialManager::FindInstance())
                social->applyBanFlags();
        break;
    // New prices may come with changed promotions, so the banners are refreshed at once.
    case PriceManager::kPricesChanged: ShowPromotions(); break;
    default: break;
    }
}

void MenuFreemium::ShowSocialBanPopUp()
{
    constexpr int kBannedFromSocialText = 197066;  // pack 3, entry 458
    constexpr int32_t kTwoButtons = 2;
    // The ban event may be reported again while the pop-up is open; this keeps a second one from
    // being created under the same name.
    if (PopUpExist("banned_from_social"))
        return;
    // The online configuration's own message comes first; an empty one, or no online manager,
    // falls back to the game's built-in text.
    const std::string message = COnlineManager::HasInstance() ? COnlineManager::GetInstance().getConfigMessage(1) : "";
    // The log-in pop-up gives way to the ban, whose creation follows right after.
    ClosePopUp("sns_logging");
    // OK takes the left slot and customer support the right one, while the empty OK handler leaves
    // out the middle button. The negative action does the same as OK.
    CreatePopUp("banned_from_social", GameText(kTextOk), "CBBannedFromSocialBtnOk", GameText(kTextCustomerCareHeading),
                "CBCustomerSupport", "", "", message.empty() ? GameText(kBannedFromSocialText) : message, kTwoButtons,
                "CBBannedFromSocialBtnOk");
}

void MenuFreemium::ShowPromotions()
{
    MenuManager* manager = MenuManager::Instance();
    if (!manager)
        return;
    manager->CallMovie(kMovieFreemiumBar, "mc_freemium_bar", "setShopPromotionBanner");
    // The bar's own banner is updated above in any case; the rest belongs to the garage movie and
    // would have nowhere to go without it.
    if (!manager->IsMovieLoaded(kMovieGarage))
        return;
    manager->CallMovie(kMovieGarage, "menu_tierselect", "updateTierPromotionbanners");
    // The upgrade and paint buttons are refreshed only while the player is in this menu, whereas
    // the tier banners need just the loaded movie.
    if (manager->GetCurrentMenuId() == eMenus::Garage201)
        manager->CallMovie(kMovieGarage, "menu_carselect", "setPromosOnUpgradeAndPaintButtons");
}

// The movie advances first, then the queue is served, then the alert boxes. Queued reactions
// therefore reach a movie that has already had this frame's update.
void MenuFreemium::update(int dtMs, bool passOn)
{
    FlashFX::update(dtMs, passOn);
    ProcessNextAction();
    AlertBoxes::GetInstance().Update(dtMs);
}

void MenuFreemium::LoadMovie()
{
    BaseMenu<MenuFreemium>::LoadMovie();
    // The root is made visible here, but the bar itself stays hidden by the call at the end of
    // OnLoaded until someone asks for it.
    find("_root").setVisible(true);
    FindBackButtons();
}

// Runs twice, after the load and again in OnLoaded, because a clip that the script builds later
// cannot be found the first time. Both calls overwrite the same two handles.
void MenuFreemium::FindBackButtons()
{
    m_backButton = find("cont_back.mc_btn_back");
    // A second back button for another screen layout; SetBackButtonVisible switches both, so it
    // need not know which one is in use.
    m_backButtonIPhone5 = find("cont_backIPhone5.mc_btn_back");
}

void MenuFreemium::OnLoaded()
{
    // A movie whose root class builds its clips does so in its first frame, after the load.
    FindBackButtons();
    Activate();
    // The figures are filled in before anyone shows the bar, so it does not appear with blank
    // values.
    SetFreemiumBarData();
    swfplayer::CharacterHandle root = getRootHandle();
    // The bar starts hidden; SetFreemiumBarVisible or SetFreemiumBarType with a type other than 0
    // brings it up.
    if (root.isValid())
        root.invokeMethod("toggleFreemiumBarVisibility", {false});
}

// Kind 1 is the player's name and kind 2 the team's; another kind is ignored. The script gets the
// reverse of accepted: an accepted text arrives with editing false, one still being typed with
// true.
void MenuFreemium::OnKeyboardText(int kind, const std::string& text, bool accepted)
{
    const bool editing = !accepted;
    if (kind == 1)
        CallBar("updateUserName", {Text(text), editing});
    else if (kind == 2)
        CallBar("updateTeamName", {Text(text), editing});
}

// The bar

swfplayer::ASObject* MenuFreemium::BuildFreemiumBarData()
{
    // Null when the bar has no player, which SetFreemiumBarData takes as nothing to send.
    swfplayer::ASObject* data = NewScriptObject();
    if (!data)
        return nullptr;
    const PlayerProfile& profile = GetCurrentProfile();
    const int32_t cash = static_cast<int32_t>(profile.career.Cash.Get());
    const int32_t coins = static_cast<int32_t>(profile.career.Coins.Get());
    const int32_t stars = GameDataManager::GetInstance().GetTotalEarnedStars();
    const std::string avatar =
        CSocialManager::FindInstance() ? CSocialManager::FindInstance()->getMyAvatarPath() : std::string();
    // Cash and coins go out twice, as a number to calculate with and as formatted text to show.
    // The stars are sent as text only.
    data->setMemberByName("nCash", Number(cash));
    data->setMemberByName("sCash", Text(FormatNumber(cash)));
    data->setMemberByName("nCoins", Number(coins));
    data->setMemberByName("sCoins", Text(FormatNumber(coins)));
    data->setMemberByName("sStars", Text(FormatNumber(stars)));
    data->setMemberByName("sPlayerName", Text(profile.GetName()));
    data->setMemberByName("sPlayerAvatar", Text(avatar));
    data->setMemberByName("success", true);
    return data;
}

// Sends a snapshot: the bar does not follow the profile by itself, so this must be called again
// after cash, coins, stars, name or avatar change.
void MenuFreemium::SetFreemiumBarData()
{
    if (swfplayer::ASObject* data = BuildFreemiumBarData())
        CallBar("set_freemium_bar_data", {data});
}

void MenuFreemium::SetFreemiumBarVisible(bool visible)
{
    CallBar("toggleFreemiumBarVisibility", {visible});
}

// Type 0 hides the bar and leaves its layout as it was. Another type shows it first and then sets
// the layout: 2 gives carselect, 3 mainmenu, and 1 or an unknown type full.
void MenuFreemium::SetFreemiumBarType(int32_t type)
{
    CallBar("toggleFreemiumBarVisibility", {type != 0});
    if (type == 0)
        return;
    const char* layout = type == 2 ? "carselect" : type == 3 ? "mainmenu" : "full";
    CallBar("SetFreemiumBarType", {layout});
}

// Expects the number the script knows the menu by, which need not be the state id;
// ShowTutotialToolTip shows how one is turned into the other.
void MenuFreemium::CallFreemiumBarOnNewMenu(int32_t scriptMenuId)
{
    CallBar("callFreemiumBarOnNewMenu", {Number(scriptMenuId)});
}

// Goes through GetLoaded because the button handles are members of the menu object, which a plain
// movie in the slot would not have.
void MenuFreemium::SetBackButtonVisible(bool visible)
{
    MenuFreemium* bar = GetLoaded();
    if (!bar || !bar->m_backButton.isValid())
        return;
    bar->m_backButton.setVisible(visible);
    bar->m_backButtonIPhone5.setVisible(visible);
}

// The script decides and its answer is returned. Without a bar the result is false, so the caller
// can treat the key as not handled.
bool MenuFreemium::OnBackKey()
{
    swfplayer::CharacterHandle root = BarRoot();
    return root.isValid() && root.invokeMethod("onBackKey").toBool();
}

// False stands both for the script's own no and for a bar that is not loaded.
bool MenuFreemium::SetDisabledShopButton(bool disabled)
{
    swfplayer::CharacterHandle root = BarRoot();
    return root.isValid() && root.invokeMethod("setDisabledShopButton", {disabled}).toBool();
}

void MenuFreemium::DisableAllFreemiumBarButtons(bool disabled)
{
    CallBar("disableAllFreemiumBarButtons", {disabled});
}

// Pop-ups

swfplayer::ASObject* MenuFreemium::NewScriptObject()
{
    // The object is made for the bar's player because it will be handed to that movie. Null means
    // there is no player, and then there is no pop-up to fill either.
    MenuMovie* bar = BarMovie();
    swfplayer::Player* player = bar ? bar->getPlayer() : nullptr;
    return player ? new swfplayer::ASObject(player) : nullptr;
}

// Creates the pop-up under its name only; texts, buttons and the normal state follow with
// UpdatePopUp.
void MenuFreemium::CreateNewPopUp(const std::string& name, int32_t type)
{
    CallBar("CreateNewPopUp", {Text(name), Number(type)});
}

// A null state is ignored, so the result of a builder that found no bar can be passed in
// unchecked.
void MenuFreemium::UpdatePopUp(const std::string& name, swfplayer::ASObject* state)
{
    if (state)
        CallBar("UpdatePopupState", {Text(name), state});
}

// Asks the pop-up to close by giving it the closing state, whereas DeletePopUp calls the script's
// delete function directly.
void MenuFreemium::ClosePopUp(const std::string& name)
{
    swfplayer::ASObject* state = NewScriptObject();
    if (!state)
        return;
    state->setMemberByName("m_desiredState", Number(kStateClosing));
    UpdatePopUp(name, state);
}

void MenuFreemium::DeletePopUp(const std::string& name)
{
    CallBar("DeletePopup", {Text(name)});
}

// False without a bar, as no pop-up can be open then. A null name is sent as an empty one.
bool MenuFreemium::PopUpExist(const char* name)
{
    swfplayer::CharacterHandle root = BarRoot();
    return root.isValid() && root.invokeMethod("PopupManager_PopUpExist", {name ? name : ""}).toBool();
}

// A button appears in the state only if its handler is given: a text without a handler is dropped,
// and a handler without a text gives a button with an empty label.
void MenuFreemium::CreatePopUp(const std::string& name, const std::string& leftText, const std::string& leftHandler,
                               const std::string& rightText, const std::string& rightHandler, const std::string& okText,
                               const std::string& okHandler, const std::string& normalText, int32_t type,
                               const std::string& negativeHandler)
{
    // While a tutorial step is active the request is dropped, not postponed, and the caller is not
    // told.
    if (MenuTutorial::GetInstance().GetActiveStep() != MenuTutorial::kNoStep)
        return;
    // Needed before the state is built: without a movie NewScriptObject returns null, and the
    // lines below use its result directly.
    if (!BarMovie())
        return;
    CreateNewPopUp(name, type);
    swfplayer::ASObject* state = NewScriptObject();
    state->setMemberByName("m_desiredState", Number(kStateNormal));
    if (!negativeHandler.empty())
        state->setMemberByName("NegativeActionFunction", Text(negativeHandler));
    if (!leftHandler.empty())
        state->setMemberByName("LeftButton_state", ButtonState(leftText, leftHandler));
    if (!rightHandler.empty())
        state->setMemberByName("RightButton_state", ButtonState(rightText, rightHandler));
    if (!okHandler.empty())
        state->setMemberByName("OkButton_state", ButtonState(okText, okHandler));
    if (!normalText.empty())
        state->setMemberByName("NormalStateText_state", TextState(normalText));
    // Sent once, after all members are set, so the script receives the finished pop-up in a single
    // call.
    UpdatePopUp(name, state);
}

void MenuFreemium::ShowNoInternetPopUp(const std::string& text)
{
    // OK and the negative action share a handler, so the game hears of the closing whichever way
    // the player leaves.
    CreatePopUp("no_internet", "", "", "", "", GameText(kTextOk), "OnNoInternetPopUpClosed", text, 1,
                "OnNoInternetPopUpClosed");
    // Text entry is broken off too: the pending request is reset and the keyboard hidden. This
    // happens even when a tutorial step kept the pop-up itself from appearing.
    if (MenuManager* manager = MenuManager::Instance())
        manager->SetKeyboardRequestId(0);
    if (g_textInput)
    {
        g_textInput->Hide();
        g_textInput->SetMaxLength(-1);
    }
}

// A null okText leaves an OK button with an empty label, since its handler is always given. Both
// that button and the negative action mean retry.
void MenuFreemium::ShowConnectionErrorPopUp(const char* text, const char* okText)
{
    CreatePopUp("connection_error", "", "", "", "", okText ? okText : "", "CBRetryNetworkError", text ? text : "", 1,
                "CBRetryNetworkError");
    swfplayer::ASObject* state = NewScriptObject();
    if (!state)
        return;
    // CreatePopUp has no parameter for a close button, so it is added in a second update; it is
    // the one way out of this pop-up that does not retry.
    swfplayer::ASObject* close = NewScriptObject();
    close->setMemberByName("m_onClickFunction", "CBCloseNetworkError");
    state->setMemberByName("CloseButton_state", close);
    UpdatePopUp("connection_error", state);
}

// Puts the open pop-up back to its normal state, for example after a retry, without sending its
// texts or buttons again.
void MenuFreemium::ResetConnectionErrorPopUp()
{
    swfplayer::ASObject* state = NewScriptObject();
    if (!state)
        return;
    state->setMemberByName("m_desiredState", Number(kStateNormal));
    UpdatePopUp("connection_error", state);
}

void MenuFreemium::CloseConnectionErrorPopUp()
{
    ClosePopUp("connection_error");
    // The online manager's record of a shown dialog is cleared together with the pop-up, so the
    // two stay in step.
    COnlineManager::GetInstance().setErrorDialogShown(false);
}

// The counter rises after use, so the names run customer_care0, customer_care1 and so on, and do
// not repeat while the program runs.
std::string MenuFreemium::NextCustomerCarePopUpName()
{
    return "customer_care" + std::to_string(s_customerCareCount++);
}

// Builds its pop-up by itself instead of through CreatePopUp, because it needs a heading and grey
// text; an active tutorial step therefore does not hold it back.
void MenuFreemium::ShowCustomerCarePopUp(const char* text, int32_t headingKind, int32_t type)
{
    const std::string name = NextCustomerCarePopUpName();
    if (!BarMovie())
        return;
    // A type of -1 asks for the default, 1; other values go to the script as they are.
    CreateNewPopUp(name, type == -1 ? 1 : type);
    swfplayer::ASObject* state = NewScriptObject();
    state->setMemberByName("m_desiredState", Number(kStateNormal));
    state->setMemberByName("OkButton_state",
                           ButtonState(GameText(kTextCustomerCareOk), "CBCustomerCarePopUpOKClicked"));
    swfplayer::ASObject* heading =
        TextState(GameText(headingKind == 1 ? kTextCustomerCareHeading : kTextMessageHeading));
    swfplayer::ASObject* body = TextState(text ? text : "");
    body->setMemberByName("m_useGray", true);
    state->setMemberByName("HeaderStateText_state", heading);
    state->setMemberByName("NormalStateText_state", body);
    UpdatePopUp(name, state);
    // Over a race the message holds the countdown's numbers back, as the gifts' pop-ups do.
    if (PriceManager* prices = PriceManager::FindInstance(); prices && prices->IsRaceInProgress() && g_game)
        g_game->m_hideCountdownPending = true;
}

// Only updates a log-in pop-up that is already open and creates none, so it suits the end of a
// flow that opened one.
void MenuFreemium::ShowSnsMessagePopUp(const char* text)
{
    swfplayer::ASObject* state = NewScriptObject();
    if (!state)
        return;
    state->setMemberByName("m_desiredState", Number(kStateNormal));
    state->setMemberByName("OkButton_state", ButtonState(GameText(kTextOk), "CBOnSNSPopUpOkButtonClicked"));
    // The empty objects replace the two answer buttons that a question in the same pop-up may have
    // left.
    state->setMemberByName("LeftButton_state", NewScriptObject());
    state->setMemberByName("RightButton_state", NewScriptObject());
    state->setMemberByName("NormalStateText_state", TextState(text ? text : ""));
    UpdatePopUp("sns_logging", state);
}

void MenuFreemium::ShowCRMCarGiftPopUp(const std::string& message, int32_t carId, int32_t inMenus)
{
    MenuFreemium* bar = GetLoaded();
    if (!bar)
        return;
    // Kept on the menu because the buttons carry only a function name, so the car's id has to be
    // remembered until one of them is clicked.
    bar->m_crmGiftCarId = carId;
    CreateNewPopUp(kCarGiftPopUp, kGiftPopUpType);
    swfplayer::ASObject* state = NewScriptObject();
    // In the menus the player may go straight to the car. Otherwise only OK is offered, with the
    // same handler as the left button, and the countdown's numbers are held back.
    if (inMenus == 1)
    {
        state->setMemberByName("LeftButton_state", ButtonState(GameText(kTextOk), "CBCRMCarGiftLeftButtonFn"));
        state->setMemberByName("RightButton_state", ButtonState(GameText(kTextGoToCar), "CBCRMCarGiftRightButtonFn"));
    }
    else
    {
        state->setMemberByName("OkButton_state", ButtonState(GameText(kTextOk), "CBCRMCarGiftLeftButtonFn"));
        if (g_game)
            g_game->m_hideCountdownPending = true;
    }
    state->setMemberByName("NormalStateText_state", TextState(message));
    state->setMemberByName("m_desiredState", Number(kStateNormal));
    UpdatePopUp(kCarGiftPopUp, state);
}

void MenuFreemium::ShowCRMBoostGiftPopUp(const std::string& message, int32_t inMenus)
{
    // Checked before the pop-up is built, because the state object below is used without a null
    // test.
    if (!GetLoaded())
        return;
    CreateNewPopUp(kBoostGiftPopUp, kGiftPopUpType);
    swfplayer::ASObject* state = NewScriptObject();
    state->setMemberByName("OkButton_state", ButtonState(GameText(kTextOk), "CBCRMBoostGiftOkButtonFn"));
    state->setMemberByName("NormalStateText_state", TextState(message));
    state->setMemberByName("m_desiredState", Number(kStateNormal));
    UpdatePopUp(kBoostGiftPopUp, state);
    // Only 0 holds the countdown back, while the car gift does so for each value but 1; the
    // profile hooks pass only 0 or 1, for which both agree.
    if (inMenus == 0 && g_game)
        g_game->m_hideCountdownPending = true;
}

void MenuFreemium::CloseSnsLoggingPopUp()
{
    ClosePopUp("sns_logging");
}

// The bar movie's own pop-ups and notices

void MenuFreemium::ShowPopUpNEC(int32_t missingCoins, int32_t value)
{
    // The second number is the worth of the missing coins in cash, as the profile hook passes it.
    CallBar("ShowPopUpNEC", {Number(missingCoins), Number(value)});
}

void MenuFreemium::ShowPopUpNotEnoughCash(int32_t missingCash)
{
    CallBar("ShowPopUpNotEnoughCash", {Number(missingCash)});
}

void MenuFreemium::CloseNECPopUp()
{
    CallBar("NEC_Close");
}

void MenuFreemium::ShowRateGamePopUp()
{
    CallBar("ShowRateGamePopUp");
}

void MenuFreemium::ShowInfoPopup(const std::string& text)
{
    CallBar("ShowInfoPopup", {Text(text)});
}

void MenuFreemium::ShowAchievement(int32_t index)
{
    CallBar("ShowAchievement", {Number(index)});
}

void MenuFreemium::ShowNotification(int32_t kind)
{
    CallBar("ShowNotification", {Number(kind)});
}

void MenuFreemium::ShowEnterNamePopUp()
{
    CallBar("ShowEnterNamePopUp");
}

// The game's state id is translated through the menu table, since the script knows menus by their
// menuId.
void MenuFreemium::ShowTutotialToolTip(int32_t step, int32_t stateId)
{
    CallBar("ShowTutotialToolTip", {Number(step), Number(GetMenuDesc(stateId).menuId)});
}

void MenuFreemium::HideTutotialToolTip()
{
    CallBar("HideTutotialToolTip");
}

// Sets the movie and the function path as a pair; setting them anew replaces the previous
// receiver, as only one is kept.
void MenuFreemium::SetNECPopupSignalParams(int32_t movieIndex, const std::string& functionPath)
{
    s_necSignalMovieIndex = movieIndex;
    s_necSignalFunctionPath = functionPath;
}

int32_t MenuFreemium::GetNECPopupSignalMovieIndex()
{
    return s_necSignalMovieIndex;
}

// Returns a reference to the stored path, which changes with the next SetNECPopupSignalParams;
// copy it to keep the old one.
const std::string& MenuFreemium::GetNECPopupSignalFunctionPath()
{
    return s_necSignalFunctionPath;
}

void MenuFreemium::RegisterCallbacks()
{
    using namespace freemium;
    // The left-hand names are what the movie and the button states use, so they must match those
    // strings exactly; a name changed here alone leaves its button without a function. Two names
    // may share a callback, as the add-coins and add-cash buttons do.
    constexpr std::pair<const char*, swfplayer::NativeCallback> kCallbacks[] = {
        // The bar.
        {"CBShowNoInternetConnectionPopUp", ShowNoInternetConnectionPopUp},
        {"CBCgetFreemiumBarData", GetFreemiumBarData},
        {"CBFreemiumBarBackBtnClicked", BackButtonClicked},
        {"CBFreemiumBarAddCoinsClicked", AddCurrencyClicked},
        {"CBFreemiumBarAddCashClicked", AddCurrencyClicked},
        {"CBGetSuggestedUserName", GetSuggestedUserName},
        {"CBSetPlayerName", SetPlayerName},
        {"CBCustomerCarePopUpOKClicked", CustomerCarePopUpOkClicked},
        {"CBCheckHasInternetConnection", CheckHasInternetConnection},
        {"CBSetInfoConnectBtnNamesOnSnsLogin", SetInfoConnectBtnNamesOnSnsLogin},
        // Achievements.
        {"CBGGetAchievementsListData", GetAchievementsListData},
        // Requests for other menus.
        {"CBHasCarsPromotion", HasCarsPromotion},
        {"CBIGMExit", IGMExit},
        {"CBUpdateWithNewUpgradeCategory", UpdateWithNewUpgradeCategory},
        // Computer crew members.
        {"CBBuyBot", BuyBot},
        // Pop-up buttons and signals.
        {"CBRetryNetworkError", RetryNetworkError},
        {"CBCloseNetworkError", CloseNetworkError},
        {"OnNoInternetPopUpClosed", NoInternetPopUpClosed},
        {"CBMPNetworkErrorPopUpClosed", MPNetworkErrorPopUpClosed},
        {"OnUpgradePopUpClosed", UpgradePopUpClosed},
        {"CBOnSNSPopUpOkButtonClicked", SnsPopUpOkButtonClicked},
        {"CBCRMCarGiftLeftButtonFn", CRMCarGiftLeftButton},
        {"CBCRMCarGiftRightButtonFn", CRMCarGiftRightButton},
        {"CBCRMBoostGiftOkButtonFn", CRMBoostGiftOkButton},
        {"CBNECPopupCallSignalFunction", NECPopupCallSignalFunction},
        {"CBAssignMechanicsToWork", AssignMechanicsToWork},
        // Friends to hire and to invite.
        {"CBGetHireFriendsData", GetHireFriendsData},
        {"CBGetCrewFriendsCooldowns", GetCrewFriendsCooldowns},
        {"CBRetrieveHireFriendData", RetrieveHireFriendData},
        {"CBGetClickedCrewItem", GetClickedCrewItem},
        {"CBRefreshCrew", RefreshCrew},
        {"CBGetFriendsForMechanicData", GetFriendsForMechanicData},
        {"CBGetMechanicFriendsCooldowns", GetMechanicFriendsCooldowns},
        {"CBHireFriendForMechanic", HireFriendForMechanic},
        {"CBRefreshMechanic", RefreshMechanic},
        {"CBInviteFriendsMenuShown", InviteFriendsMenuShown},
        {"CBIsInviteFriendsDataLoaded", IsInviteFriendsDataLoaded},
        {"CBInitFriendItems", InitFriendItems},
        {"CBGetPlayerListData", GetPlayerListData},
        {"CBIsFriendMarked", IsFriendMarked},
        {"CBFriendItemClickedAtIndex", FriendItemClickedAtIndex},
        {"CBFriendItemsSelectAll", FriendItemsSelectAll},
        {"CBFriendItemsSelectNone", FriendItemsSelectNone},
        {"CBGetSelectedFriendsToInviteCount", GetSelectedFriendsToInviteCount},
        {"CBAreAllFriendsSelectedForInvite", AreAllFriendsSelectedForInvite},
        {"CBFriendInvite", FriendInvite},
        {"CBOnFocusOutInviteFriendMenu", OnFocusOutInviteFriendMenu},
        // Team pop-ups.
        {"CBMenu_TeamCreate_GetCreateTeamPrice", GetCreateTeamPrice},
        {"CBMenu_TeamCreate_ClanCreate", ClanCreate},
        {"CBMenu_TeamCreate_ClanEdit", ClanEdit},
        {"CBMenu_TeamCreate_ClanRefreshData", ClanRefreshData},
        {"CBMenu_TeamCreate_TeamLogoUpdateByIdx", TeamLogoUpdateByIdx},
        {"CBMenu_TeamCreate_TeamLogoUpdateByObjId", TeamLogoUpdateByObjId},
        {"CBMenu_TeamInvites_InvitationAccept", InvitationAccept},
        {"CBMenu_TeamInvites_InvitationIgnore", InvitationIgnore},
        {"CBMenu_TeamInvites_ClanLeave", ClanLeave},
    };
    // Registers functions by name alone and needs no loaded bar, so it can run before the movie
    // that calls them exists.
    for (const auto& [name, callback] : kCallbacks)
        swfplayer::registerNativeFunction(name, callback);
}

namespace
{

// Builds the menu from its row in the movie table; the constructor then sets its listeners and
// hooks, so making the object is enough to connect it.
std::unique_ptr<MenuMovie> CreateMenuFreemium()
{
    return std::make_unique<MenuFreemium>(GetMenuMovieDesc(kMovieFreemiumBar));
}

// Constructed during static initialization, which ties the bar's slot to its factory without a
// call from elsewhere.
const MenuFactoryRegistrar kFreemiumFactory{kMovieFreemiumBar, &CreateMenuFreemium};

}  // namespace
