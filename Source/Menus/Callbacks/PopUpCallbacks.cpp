// The pop-ups, the friends list and the currency bar all live in the currency bar's movie. Other movies reach them
// through these callbacks, which do nothing while that movie is not loaded.

#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Callbacks/MenuValues.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Online/CTrackingManager.h"
#include "States/StateTables.h"
#include "swfplayer/core/object/ASObject.h"

#include <string_view>

namespace
{

using namespace menu_callbacks;

/// The screen of the crew's friends list.
constexpr int kCrewMenu = 7;
constexpr int kFriendsListLocation = 119236;
/// Screens whose state configuration is one of these have no shop.
constexpr int kFirstShoplessConfig = 17;
constexpr int kLastShopConfig = -1;

/// Calls a method of the bar's root; undefined when the bar is not loaded.
swfplayer::ASValue CallBar(const char* method, std::initializer_list<swfplayer::ASValue> arguments)
{
    MenuMovie* bar = LoadedMovie(kMovieFreemiumBar);
    return bar ? bar->getRootHandle().invokeMethod(method, arguments) : swfplayer::ASValue();
}

/// The instance names of a dotted path, the method's name last. A trailing '.' adds no part.
std::vector<std::string> SplitPath(std::string_view path)
{
    std::vector<std::string> parts;
    while (!path.empty())
    {
        const size_t dot = path.find('.');
        parts.emplace_back(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return parts;
}

void CreateNewPopUp(const FunctionCall& fn)
{
    CallBar("PopupManager_CreateNewPopUp", {IntArg(fn, 0), TextArg(fn, 1).c_str(), IntArg(fn, 2)});
}

void CreateConnectPopUp(const FunctionCall&)
{
    CallBar("PopupManager_CreateConnectPopUp", {});
}

void ConnectPopUpClosed(const FunctionCall&)
{
    GetMenuValues().connectPopUpClosed = true;
    if (CurrentMenuId() != kCrewMenu)
        return;
    if (MenuMovie* mainMenu = LoadedMovie(kMovieMainMenu))
        mainMenu->find("menu_crew").invokeMethod("openFriendsList", {});
}

/// Walks the path from the movie's root, a part that names no child leaving the walk where it is, and calls the last
/// part as a method with the value.
void PopUpSetSignal(const FunctionCall& fn)
{
    MenuMovie* movie = LoadedMovie(IntArg(fn, 0));
    const std::vector<std::string> parts = SplitPath(TextArg(fn, 1));
    if (!movie || parts.empty())
        return;
    swfplayer::CharacterHandle clip = movie->getRootHandle();
    for (size_t part = 0; part + 1 < parts.size(); ++part)
    {
        for (const swfplayer::CharacterHandle& child : clip.getChildren())
        {
            if (std::string_view(child.getName().c_str()) == parts[part])
            {
                clip = child;
                break;
            }
        }
    }
    const swfplayer::ASValue value = fn.arg(2);
    if (clip.isValid())
        clip.invokeMethod(parts.back().c_str(), {value});
}

void PopUpApplyState(const FunctionCall& fn)
{
    CallBar("PopupManager_ApplyUserState", {TextArg(fn, 0).c_str(), fn.arg(1)});
}

void PopUpExist(const FunctionCall& fn)
{
    if (LoadedMovie(kMovieFreemiumBar))
        *fn.result = CallBar("PopupManager_PopUpExist", {fn.arg(0)}).toBool();
}

void SetPopUpUserData(const FunctionCall& fn)
{
    if (fn.nargs == 2 && ObjectArg(fn, 1))
        CallBar("PopupManager_SetPopupUserData", {TextArg(fn, 0).c_str(), fn.arg(1)});
}

void GetPopUpUserData(const FunctionCall& fn)
{
    if (!LoadedMovie(kMovieFreemiumBar))
        return;
    const swfplayer::ASValue data = CallBar("PopUpManager_GetPopupUserData", {TextArg(fn, 0).c_str()});
    fn.result->setObject(data.toObject());
}

void SetNECPopupSignalParams(const FunctionCall& fn)
{
    MenuFreemium::SetNECPopupSignalParams(IntArg(fn, 0), TextArg(fn, 1));
}

void HideFriendList(const FunctionCall&)
{
    if (MenuMovie* bar = LoadedMovie(kMovieFreemiumBar))
        bar->find("pop_up_Friends").invokeMethod("hideList", {});
}

void ShowFriendsList(const FunctionCall& fn)
{
    MenuManager::ShowFriendsList(IntArg(fn, 0));
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setLocationFromMenu(kFriendsListLocation, CurrentMenuId());
}

void SetBackButtonVisible(const FunctionCall& fn)
{
    MenuFreemium::SetBackButtonVisible(BoolArg(fn, 0));
}

void EnableFreemiumBar(const FunctionCall& fn)
{
    const bool enabled = BoolArg(fn, 0);
    MenuFreemium::SetDisabledShopButton(!enabled);
    MenuFreemium::SetBackButtonVisible(enabled);
}

void SetDisabledShopButton(const FunctionCall& fn)
{
    const int config = GetMenuDesc(CurrentMenuId()).stateConfig;
    const bool forced = config >= kFirstShoplessConfig || config < kLastShopConfig;
    *fn.result = MenuFreemium::SetDisabledShopButton(BoolArg(fn, 0) || forced);
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBCreateNewPopUp", CreateNewPopUp},
    {"CBCreateConnectPopUp", CreateConnectPopUp},
    {"CBConnectPopUpClosed", ConnectPopUpClosed},
    {"CBPopUpSetSignal", PopUpSetSignal},
    {"CBPopUpApplyState", PopUpApplyState},
    {"CBPopUpExist", PopUpExist},
    {"CBSetPopUpUserData", SetPopUpUserData},
    {"CBGetPopUpUserData", GetPopUpUserData},
    {"CBGSetNECPopupSignalParams", SetNECPopupSignalParams},
    {"CBHideFriendList", HideFriendList},
    {"CBShowFriendsList", ShowFriendsList},
    {"CBSetFreemiumBarBackButtonVisible", SetBackButtonVisible},
    {"CBEnableFreemiumBar", EnableFreemiumBar},
    {"CBSetDisabledShopButton", SetDisabledShopButton},
};

}  // namespace

void RegisterMenuPopUpCallbacks()
{
    Register(kCallbacks);
}
