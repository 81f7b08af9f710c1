// The bar's own buttons and data, the player's name, and the requests that the bar passes on to other menus.

#include "App/Text/StringManager.h"
#include "Menus/BaseGenericMenu.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Menus/MenuManager.h"
#include "Menus/Pause/MenuIGM.h"
#include "Menus/PlayerProfile/MenuPlayerProfile.h"
#include "Online/CMessageManager.h"
#include "Online/COnlineManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"

namespace
{

// Serves the bar's simple calls by handing them to the menu, manager or profile concerned, and
// keeps no state of its own. Answers go back through call.result. Managers fetched with
// FindInstance or Instance may be absent and are tested first, so the call then ends in a neutral
// answer or does nothing. IsOwnProfileViewed is the odd one out: it takes no call and tells the
// achievements list whose entries to build.
constexpr int kTextNoInternet = 196705;  // pack 3, entry 97

// Never returns null: a missing string manager or a missing text gives an empty string, so the
// pointer can be passed on without a test.
const char* GameText(int id)
{
    const char* text = g_stringManager ? g_stringManager->GetText(id) : nullptr;
    return text ? text : "";
}

}  // namespace

namespace freemium
{

bool IsOwnProfileViewed()
{
    return MenuPlayerProfile::View().mode == PlayerProfileView::OwnProfile;
}

void ShowNoInternetConnectionPopUp(const swfplayer::FunctionCall&)
{
    MenuFreemium::ShowNoInternetPopUp(GameText(kTextNoInternet));
}

void GetFreemiumBarData(const swfplayer::FunctionCall& call)
{
    // When no data can be built, the movie gets an explicit null value instead of an untouched
    // result.
    swfplayer::ASObject* data = MenuFreemium::BuildFreemiumBarData();
    if (data)
        call.result->setObject(data);
    else
        *call.result = swfplayer::ASValue(nullptr);
}

void BackButtonClicked(const swfplayer::FunctionCall&)
{
    // The current menu decides where back leads; the manager hides the menu only when there is no
    // current menu object to ask.
    if (BaseGenericMenu* menu = GetCurrentMenu())
        menu->GoBack();
    else if (MenuManager* manager = MenuManager::Instance())
        manager->HideCurrentMenu();
}

void AddCurrencyClicked(const swfplayer::FunctionCall&)
{
    // The shop is not offered here; a press only shows the balances again, and grants nothing.
    MenuFreemium::SetFreemiumBarData();
}

void GetSuggestedUserName(const swfplayer::FunctionCall& call)
{
    call.result->setString(GetCurrentProfile().GetName().c_str());
}

void SetPlayerName(const swfplayer::FunctionCall& call)
{
    const swfplayer::ASValue& name = call.arg(0);
    // A first argument that is not a string sets an empty name; it is not converted to text.
    GetCurrentProfile().SetName(name.isString() ? std::string(name.getString().c_str()) : std::string());
}

void CustomerCarePopUpOkClicked(const swfplayer::FunctionCall& call)
{
    // The pop-up to close is named by the m_id of the object in the first argument. Without an
    // object, or with an id that is not a string, the name stays empty and the close and the
    // notice to the message manager still happen.
    std::string name;
    if (swfplayer::ASObject* popUp = call.arg(0).toObject())
    {
        const swfplayer::ASValue id = popUp->readMember("m_id");
        if (id.isString())
            name = id.getString().c_str();
    }
    MenuFreemium::ClosePopUp(name);
    if (CMessageManager* messages = CMessageManager::FindInstance())
        messages->onPopupClosed();
}

void CheckHasInternetConnection(const swfplayer::FunctionCall& call)
{
    COnlineManager::GetInstance();
    call.result->setBool(COnlineManager::isNetworkReachable());
}

void SetInfoConnectBtnNamesOnSnsLogin(const swfplayer::FunctionCall&)
{
    MenuMain::SetInfoConnectBtnNamesOnSnsLogin();
}

void HasCarsPromotion(const swfplayer::FunctionCall& call)
{
    const PriceManager* prices = PriceManager::FindInstance();
    // A missing price manager counts as no promotion.
    call.result->setBool(prices && prices->HasUnownedDiscountedCar());
}

void IGMExit(const swfplayer::FunctionCall&)
{
    MenuIGM::CallExitRacePopUp();
}

void UpdateWithNewUpgradeCategory(const swfplayer::FunctionCall& call)
{
    MenuCarSelect::UpdateWithNewUpgradeCategory(call.arg(0).toInt());
}

}  // namespace freemium
