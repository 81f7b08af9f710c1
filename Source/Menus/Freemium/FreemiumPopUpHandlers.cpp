// The buttons of the pop-ups that the game opens in the bar's movie, and the two signals from the bar to another
// movie: the not-enough-currency pop-up's call-back and the garage's mechanic assignment.

#include "App/Text/StringManager.h"
#include "Menus/BaseGenericMenu.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Online/COnlineManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/host/CharacterHandle.h"

#include <string>
#include <vector>

namespace
{

// Handles the pop-up buttons by closing or updating pop-ups through MenuFreemium, and then, where
// needed, moves the player to another screen or refreshes the one shown. Those choices rest on the
// current menu id from MenuManager. Two handlers reach into other movies instead:
// NECPopupCallSignalFunction follows a movie index and path stored in MenuFreemium and clears them
// after use, while AssignMechanicsToWork calls a fixed method of the garage and returns its
// answer.
constexpr int kTextReconnecting = 196910;  // pack 3, entry 302
constexpr int kStateLoading = 2;

bool IsMultiplayerScreen(eMenus id)
{
    // Relies on the values from Multiplayer601 to Multiplayer615 forming one range with no other
    // screens in it.
    return id >= eMenus::Multiplayer601 && id <= eMenus::Multiplayer615;
}

eMenus CurrentScreen()
{
    const MenuManager* manager = MenuManager::Instance();
    return manager ? manager->GetCurrentMenuId() : eMenus::None;
}

void BackToMainMenu()
{
    if (MenuManager* manager = MenuManager::Instance())
        manager->ShowMenuWithoutSound(eMenus::MainMenu101);
}

// Reads the m_id of the object in the first argument. Without an object or a string id the name is
// empty, and UpgradePopUpClosed passes it on like that.
std::string CallingPopUpName(const swfplayer::FunctionCall& call)
{
    swfplayer::ASObject* popUp = call.arg(0).toObject();
    if (!popUp)
        return {};
    const swfplayer::ASValue id = popUp->readMember("m_id");
    return id.isString() ? std::string(id.getString().c_str()) : std::string();
}

/// The parts of a dotted path; a leading dot and two dots in a row give empty parts, a trailing dot none.
std::vector<std::string> SplitPath(const std::string& path)
{
    // For "a.b." the loop pushes "a" and moves start to 2, pushes "b" and moves start to 4, which
    // is the length, so nothing follows the last dot.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size())
    {
        const size_t dot = path.find('.', start);
        const size_t end = dot == std::string::npos ? path.size() : dot;
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Keeps the result from ever being empty, so that back() and the size arithmetic of the caller
    // hold for an empty path too.
    if (parts.empty())
        parts.emplace_back();
    return parts;
}

}  // namespace

namespace freemium
{

void RetryNetworkError(const swfplayer::FunctionCall&)
{
    swfplayer::ASObject* state = MenuFreemium::NewScriptObject();
    // Without a script object the pop-up keeps its present state, but the retry below still runs.
    if (state)
    {
        swfplayer::ASObject* loading = MenuFreemium::NewScriptObject();
        const char* text = g_stringManager ? g_stringManager->GetText(kTextReconnecting) : nullptr;
        loading->writeMember("m_text", swfplayer::ASValue(text ? text : ""));
        state->writeMember("m_desiredState", swfplayer::ASValue(static_cast<double>(kStateLoading)));
        state->writeMember("LoadingStateText_state", swfplayer::ASValue(loading));
        MenuFreemium::UpdatePopUp("connection_error", state);
    }
    // Comes after the pop-up's update, so that the loading state cannot overwrite what the retry
    // may do to the pop-up.
    COnlineManager::GetInstance().handleNetworkErrors();
}

void CloseNetworkError(const swfplayer::FunctionCall&)
{
    MenuFreemium::CloseConnectionErrorPopUp();
    if (IsMultiplayerScreen(CurrentScreen()))
        BackToMainMenu();
}

void NoInternetPopUpClosed(const swfplayer::FunctionCall&)
{
    // This pop-up may be absent and is looked for first, whereas no_internet is the one whose
    // button was pressed and is closed without a test.
    if (MenuFreemium::PopUpExist("connection_error"))
        MenuFreemium::ClosePopUp("connection_error");
    MenuFreemium::ClosePopUp("no_internet");
    const eMenus screen = CurrentScreen();
    // Multiplayer606 stays open here, although CloseNetworkError sends the player away from it
    // like from the other multiplayer screens.
    if (IsMultiplayerScreen(screen) && screen != eMenus::Multiplayer606)
        BackToMainMenu();
}

void MPNetworkErrorPopUpClosed(const swfplayer::FunctionCall&)
{
    if (BaseGenericMenu* menu = GetCurrentMenu())
        menu->GoBack();
    else if (MenuManager* manager = MenuManager::Instance())
        manager->HideCurrentMenu();
}

void UpgradePopUpClosed(const swfplayer::FunctionCall& call)
{
    MenuFreemium::ClosePopUp(CallingPopUpName(call));
}

void SnsPopUpOkButtonClicked(const swfplayer::FunctionCall&)
{
    MenuFreemium::ClosePopUp("sns_logging");
}

void CRMCarGiftLeftButton(const swfplayer::FunctionCall&)
{
    MenuFreemium::ClosePopUp("crm_car_gift");
}

void CRMCarGiftRightButton(const swfplayer::FunctionCall&)
{
    MenuFreemium::ClosePopUp("crm_car_gift");
    const MenuFreemium* bar = MenuFreemium::GetLoaded();
    // -1 means that no gift car is set, and the button then only closes the pop-up. The id is read
    // after the close, so closing must not reset it.
    if (!bar || bar->m_crmGiftCarId == -1)
        return;
    // The car is made current before the garage is refreshed or opened, so that the garage starts
    // from the new car.
    GetCurrentProfile().SetCurrentCar(bar->m_crmGiftCarId);
    MenuManager* manager = MenuManager::Instance();
    if (!manager)
        return;
    // If the garage is already the current screen, its car selection is set up anew in place;
    // otherwise the garage is opened.
    if (CurrentScreen() == eMenus::Garage201)
        manager->CallMovie(kMovieGarage, "menu_carselect", "initMenu");
    else
        manager->ShowMenu(eMenus::Garage201);
}

void CRMBoostGiftOkButton(const swfplayer::FunctionCall&)
{
    MenuFreemium::ClosePopUp("crm_boost_gift");
    MenuManager* manager = MenuManager::Instance();
    // The crew view is refreshed only while its screen is the current one; otherwise the pop-up
    // just closes.
    if (manager && CurrentScreen() == eMenus::MainMenu104)
        manager->CallMovie(kMovieMainMenu, "menu_crew", "updateView");
}

void NECPopupCallSignalFunction(const swfplayer::FunctionCall&)
{
    // A negative index or an empty path means that no signal is waiting, which is the state that
    // the last line of this method restores.
    const int movieIndex = MenuFreemium::GetNECPopupSignalMovieIndex();
    const std::string path = MenuFreemium::GetNECPopupSignalFunctionPath();
    MenuManager* manager = MenuManager::Instance();
    if (movieIndex < 0 || path.empty() || !manager || !IsMovieIndex(movieIndex))
        return;
    MenuMovie* movie = manager->GetMovie(movieIndex);
    if (!movie)
        return;

    const std::vector<std::string> parts = SplitPath(path);
    swfplayer::CharacterHandle target = movie->getRootHandle();
    // All parts but the last name nested children and the last names the method. "a.b.run" goes
    // from the root to its child a, then to b in a, and calls run there with true. A path of one
    // part skips this loop and calls the method on the root.
    for (size_t part = 0; part + 1 < parts.size(); ++part)
    {
        for (const swfplayer::CharacterHandle& child : target.getChildren())
        {
            if (parts[part] == child.getName().c_str())
            {
                target = child;
                // Must follow the assignment at once, because the loop runs over the children of
                // the previous target. A part that matches no child leaves the target as it is.
                break;
            }
        }
    }
    if (target.isValid())
        target.invokeMethod(parts.back().c_str(), {true});
    // Clearing the signal after use keeps it from being sent twice. The early returns above leave
    // it set.
    MenuFreemium::SetNECPopupSignalParams(-1, "");
}

void AssignMechanicsToWork(const swfplayer::FunctionCall& call)
{
    MenuManager* manager = MenuManager::Instance();
    // Without the garage's movie there is nobody to ask, and the result stays untouched.
    if (!manager || !manager->IsMovieLoaded(kMovieGarage))
        return;
    const int mechanic = call.arg(0).toInt();
    const bool flag = call.arg(1).toBool();
    const swfplayer::ASValue answer = manager->CallMovie(kMovieGarage, "menu_maintenance", "assignMechanicsToUpgrade",
                                                         {static_cast<double>(mechanic), flag});
    // The movie's answer is cut to a whole number before it goes back as a double.
    call.result->setNumber(static_cast<double>(answer.toInt()));
}

}  // namespace freemium
