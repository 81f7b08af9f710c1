#pragma once

#include "States/eMenus.h"

#include <cstdint>

/// The row of the menu-movie table, and the movie slot of the menu manager.
enum MenuMovieIndex : int32_t
{
    kMovieNone = 0,
    kMovieGarageBare = 1,  ///< Garage.swf without its menu class; nothing names this row
    kMovieMainMenu = 2,
    kMovieFreemiumBar = 3,
    kMovieGarage = 4,
    kMovieTutorial = 5,
    kMovieIGM = 6,
    kMovieRewardsMenu = 7,
    kMovieMultiPlayer = 8,
    kMovieHUD = 9,
    kMovieLoadingScreen = 10,
    kMoviePlayerProfile = 11,
};

constexpr int kMovieCount = 12;

constexpr bool IsMovieIndex(int index)
{
    return index >= 0 && index < kMovieCount;
}
