/*
 * Calls the freemium bar's static functions with no movie behind them. Requests are then ignored
 * and lookups answer null or false, while the numbering of customer care pop-ups and the stored
 * currency signal target go on working.
 */
#include "Menus/Freemium/MenuFreemium.h"

#include <gtest/gtest.h>

namespace
{

TEST(FreemiumBar, WithoutItsMovieEveryCallIsHarmlessAndAnswersNothing)
{
    MenuFreemium::SetFreemiumBarData();
    MenuFreemium::SetFreemiumBarType(5);
    MenuFreemium::CreatePopUp("no_internet", "", "", "", "", "OK", "OnNoInternetPopUpClosed", "text", 1, "");
    MenuFreemium::ClosePopUp("no_internet");
    MenuFreemium::ShowPopUpNEC(-5, 10);
    EXPECT_EQ(MenuFreemium::BuildFreemiumBarData(), nullptr);
    EXPECT_EQ(MenuFreemium::NewScriptObject(), nullptr);
    EXPECT_FALSE(MenuFreemium::SetDisabledShopButton(true));
    EXPECT_FALSE(MenuFreemium::PopUpExist("no_internet"));
}

TEST(FreemiumBar, CustomerCarePopUpsAreNumberedEvenWhileTheBarIsAway)
{
    const std::string first = MenuFreemium::NextCustomerCarePopUpName();
    ASSERT_EQ(first.rfind("customer_care", 0), 0u);
    // The digits after the 13 letters of "customer_care" are the running number. The check is
    // relative to it, so it holds wherever the count stands: showing a pop-up takes N + 1, and the
    // next name asked for carries N + 2.
    const int number = std::stoi(first.substr(13));
    MenuFreemium::ShowCustomerCarePopUp("message", 1, -1);
    EXPECT_EQ(MenuFreemium::NextCustomerCarePopUpName(), "customer_care" + std::to_string(number + 2));
}

TEST(FreemiumBar, TheNotEnoughCurrencyTargetIsKeptUntilReset)
{
    MenuFreemium::SetNECPopupSignalParams(4, "menu_carselect.onCoins");
    EXPECT_EQ(MenuFreemium::GetNECPopupSignalMovieIndex(), 4);
    EXPECT_EQ(MenuFreemium::GetNECPopupSignalFunctionPath(), "menu_carselect.onCoins");
    MenuFreemium::SetNECPopupSignalParams(-1, "");
    EXPECT_EQ(MenuFreemium::GetNECPopupSignalMovieIndex(), -1);
    EXPECT_TRUE(MenuFreemium::GetNECPopupSignalFunctionPath().empty());
}

}  // namespace
