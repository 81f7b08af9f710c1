/*
 * Holds the static tables behind the menu movies: the file and flags of each movie, the sets of
 * movies that states use, and the factories that create them. The first two are constant, while
 * the factories are filled in by registrars during program start. Lookups by index never fail,
 * because an index out of range gets row 0, which stands for no movie or an empty set. Ids used by
 * the movies' scripts are turned into menu ids through a map built on first use.
 */
#include "Menus/MenuTables.h"

#include <map>

namespace
{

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

// A row is picked by its position, so inserting or moving one changes which movies the states get.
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
        // An id of -1 marks a menu that scripts cannot name. If two menus share a script id, the
        // later one replaces the earlier.
        for (int id = 0; id < kMenuCount; ++id)
            if (const int scriptId = GetMenuDesc(id).menuId; scriptId != -1)
                built[scriptId] = static_cast<eMenus>(id);
        return built;
    }();
    return map;
}

}  // namespace

const MenuMovieDesc& GetMenuMovieDesc(int movieIndex)
{
    return kMovieDescs[IsMovieIndex(movieIndex) ? movieIndex : 0];
}

const MenuMovieSet& GetMenuMovieSet(int row)
{
    // A row of -1 also ends up at the empty set, so a caller that treats -1 as "no change" must
    // test for it first.
    return kMovieSets[row >= 0 && row < kMenuMovieSetCount ? row : 0];
}

int GetMovieIndex(const MenuMovieDesc& row)
{
    // The index comes from the row's address, so the argument must be a row of this table and not
    // a copy. The file name would not do, since Garage.swf stands in rows 1 and 4.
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
    // An index out of range is ignored, and a second registration for the same movie replaces the
    // first.
    if (IsMovieIndex(movieIndex))
        g_factories[movieIndex].create = factory;
}
