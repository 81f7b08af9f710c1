#include "Menus/MenuTables.h"

#include <map>

namespace
{

// stateConfig, menuId, movie, reserved, currencyBar, drawScene
MenuDesc g_menuDescs[kMenuCount] = {
    {0, -1, 0, -1, 0, 0},   {2, -1, 0, -1, 0, 0},   {3, 1, 0, -1, 0, 0},    {4, 2, 0, -1, 0, 0},
    {5, 101, 2, -1, 3, 1},  {5, 102, 2, -1, 1, 0},  {5, 103, 2, -1, 1, 0},  {5, 104, 2, -1, 1, 0},
    {7, 106, 0, -1, 1, 1},  {6, 107, 2, -1, 1, 1},  {5, 108, 2, -1, 1, 1},  {5, 109, 2, -1, 1, 1},
    {5, 110, 2, -1, 1, 1},  {5, 111, 2, -1, 1, 0},  {5, 117, 2, -1, 1, 1},  {12, 113, 2, -1, 1, 1},
    {5, 114, 2, -1, 1, 1},  {7, 115, 2, -1, 1, 1},  {5, 116, 2, -1, 1, 1},  {8, 201, 4, -1, 2, 1},
    {8, 202, 4, -1, 1, 1},  {8, 203, 4, -1, 1, 1},  {9, 204, 4, -1, 1, 0},  {8, 205, 4, -1, 2, 0},
    {10, 206, 4, -1, 2, 1}, {8, 207, 4, -1, 1, 0},  {8, 208, 4, -1, 1, 0},  {8, 209, 4, -1, 1, 0},
    {11, -1, 8, -1, 1, 1},  {13, 301, 0, -1, 0, 0}, {14, -1, 0, -1, 0, 1},  {16, -1, 0, -1, 0, 1},
    {17, -1, 0, -1, 0, 1},  {18, 310, 0, -1, 0, 1}, {19, -1, 0, -1, 0, 1},  {20, -1, 0, -1, 0, 1},
    {21, -1, 0, -1, 0, 1},  {22, -1, 0, -1, 0, 1},  {23, 401, 6, -1, 1, 1}, {23, 402, 6, -1, 1, 1},
    {23, 403, 6, -1, 1, 1}, {23, 406, 6, -1, 1, 1}, {23, 407, 6, -1, 1, 1}, {23, 408, 6, -1, 1, 1},
    {23, 404, 6, -1, 1, 1}, {24, 501, 7, -1, 1, 1}, {24, 502, 7, -1, 1, 1}, {24, 503, 7, -1, 1, 1},
    {24, 504, 7, -1, 1, 1}, {24, 505, 7, -1, 1, 1}, {24, 506, 7, -1, 1, 1}, {15, 507, 7, -1, 1, 1},
    {24, 509, 7, -1, 1, 1}, {24, 508, 7, -1, 1, 1}, {11, 601, 8, -1, 1, 1}, {11, 602, 8, -1, 1, 1},
    {11, 603, 8, -1, 1, 1}, {11, 604, 8, -1, 1, 1}, {11, 605, 8, -1, 1, 1}, {11, 606, 8, -1, 1, 1},
    {11, 607, 8, -1, 1, 0}, {11, 608, 8, -1, 1, 0}, {11, 609, 8, -1, 1, 0}, {11, 610, 8, -1, 1, 0},
    {11, 611, 8, -1, 1, 0}, {11, 612, 8, -1, 1, 0}, {11, 613, 8, -1, 1, 0}, {11, 614, 8, -1, 1, 1},
    {11, 615, 8, -1, 1, 0}, {1, 701, 3, -1, 1, 0},  {1, 702, 3, -1, 1, 0},  {1, 901, 11, -1, 1, 0},
};

// file, width, height, root batch, reserved, player text, touches, keep loaded, reserved, multi-touch, reserved
constexpr MenuMovieDesc kMovieDescs[kMovieCount] = {
    {"", 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
    {"Garage.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"MainMenu.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"FreemiumBar.swf", 16, 16, 0, 0, 1, 1, 1, 0, 0, 0},
    {"Garage.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"Tutorial.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"IGM.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"RewardsMenu.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"MultiPlayer.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
    {"HUD.swf", 16, 16, 1, 0, 1, 1, 0, 1, 1, 0},
    {"loading_screen.swf", 16, 16, 0, 0, 0, 1, 0, 0, 0, 0},
    {"PlayerProfile.swf", 16, 16, 0, 0, 1, 1, 0, 0, 0, 0},
};

constexpr MenuMovieSet kMovieSets[kMenuMovieSetCount] = {
    {},
    {{kMovieLoadingScreen, kMovieFreemiumBar}},
    {{kMovieLoadingScreen, kMovieFreemiumBar, kMoviePlayerProfile, kMovieMainMenu, kMovieIGM, kMovieGarage,
      kMovieMultiPlayer}},
    {{kMovieFreemiumBar, kMoviePlayerProfile, kMovieMainMenu, kMovieIGM, kMovieGarage, kMovieMultiPlayer}},
    {{kMovieFreemiumBar, kMovieTutorial, kMovieIGM, kMovieHUD}},
    {{kMovieIGM, kMovieTutorial, kMovieHUD}},
    {{kMovieFreemiumBar, kMovieRewardsMenu}},
    {{kMovieRewardsMenu}},
};

// Zero-initialised before any registrar runs.
MenuFactoryEntry g_factories[kMovieCount];

const std::map<int, eMenus>& ScriptIdMap()
{
    static const std::map<int, eMenus> map = [] {
        std::map<int, eMenus> built;
        for (int id = 0; id < kMenuCount; ++id)
            if (g_menuDescs[id].menuId != -1)
                built[g_menuDescs[id].menuId] = static_cast<eMenus>(id);
        return built;
    }();
    return map;
}

}  // namespace

MenuDesc& GetMenuDesc(eMenus id)
{
    const int index = static_cast<int>(id);
    return g_menuDescs[IsMenuId(index) ? index : 0];
}

const MenuMovieDesc& GetMenuMovieDesc(int movieIndex)
{
    return kMovieDescs[IsMovieIndex(movieIndex) ? movieIndex : 0];
}

const MenuMovieSet& GetMenuMovieSet(int row)
{
    return kMovieSets[row >= 0 && row < kMenuMovieSetCount ? row : 0];
}

int GetMovieIndex(const MenuMovieDesc& row)
{
    return static_cast<int>(&row - kMovieDescs);
}

eMenus FindMenuByScriptId(int scriptId)
{
    const auto& map = ScriptIdMap();
    const auto found = map.find(scriptId);
    return found == map.end() ? eMenus::None : found->second;
}

const MenuFactoryEntry& GetMenuFactory(int movieIndex)
{
    return g_factories[IsMovieIndex(movieIndex) ? movieIndex : 0];
}

MenuFactoryRegistrar::MenuFactoryRegistrar(int movieIndex, MenuFactory factory)
{
    if (IsMovieIndex(movieIndex))
        g_factories[movieIndex].create = factory;
}
