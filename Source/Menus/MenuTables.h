#pragma once

#include "Menus/MenuIds.h"
#include "States/StateTables.h"

#include <array>
#include <cstdint>
#include <memory>

class MenuMovie;

/// One menu movie.
struct MenuMovieDesc
{
    const char* fileName = "";
    int32_t width = 0;          ///< 16 in every row but the first; nothing reads it
    int32_t height = 0;         ///< likewise
    uint8_t rootBatchFlag = 0;  ///< the root draws its texts last, over everything else
    uint8_t reserved1 = 0;
    uint8_t playerTextFlag = 0;  ///< handed to the text fields of the movie's player
    uint8_t takesTouches = 1;
    uint8_t keepLoaded = 0;  ///< never unloaded by a change of state
    uint8_t reserved2 = 0;
    uint8_t multiTouch = 0;  ///< also receives pointers 1-3
    uint8_t reserved3 = 0;
};

/// The movies that a state needs, first drawn last; 0 ends the list.
struct MenuMovieSet
{
    std::array<int32_t, kMovieCount> movies = {};
};

constexpr int kMenuMovieSetCount = 8;

/// The menu table of every `eMenus` id is the state machine's `GetMenuDesc`.
const MenuMovieDesc& GetMenuMovieDesc(int movieIndex);
/// Rows outside 0-7 give the empty row 0.
const MenuMovieSet& GetMenuMovieSet(int row);
/// The row's index in the movie table.
int GetMovieIndex(const MenuMovieDesc& row);

/// The `eMenus` id whose menu a movie knows by that number; None when no row has it.
eMenus FindMenuByScriptId(int scriptId);

/// Makes the menu object of one movie; null lets the menu manager make a plain `MenuMovie`.
using MenuFactory = std::unique_ptr<MenuMovie> (*)();
/// Asked with -1 before a menu is made; any answer but 1 refuses it.
using MenuAvailability = int (*)(int);

struct MenuFactoryEntry
{
    MenuFactory create = nullptr;
    MenuAvailability available = nullptr;
};

const MenuFactoryEntry& GetMenuFactory(int movieIndex);

/// Fills an entry of the factory table during static initialisation, from the menu class's own file:
/// `const MenuFactoryRegistrar kRegistrar{kMovieHUD, &CreateMenuHUD};`. The table holds its place whether or not the
/// class's file is linked, so a menu whose file nothing else uses is made as a plain movie.
struct MenuFactoryRegistrar
{
    MenuFactoryRegistrar(int movieIndex, MenuFactory factory);
};
