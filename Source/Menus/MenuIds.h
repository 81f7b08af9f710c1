#pragma once

#include <cstdint>

/// Every screen and race phase of the game; the row of the menu table. Its own state id in the state machine.
enum class eMenus : int32_t
{
    None = 0,
    Init = 1,
    MainMenuLoad = 2,
    MainMenuScene = 3,
    MainMenu101 = 4,
    MainMenu102 = 5,
    MainMenu103 = 6,
    MainMenu104 = 7,
    Lottery106 = 8,
    TLEBracket107 = 9,
    MainMenu108 = 10,
    MainMenu109 = 11,
    MainMenu110 = 12,
    MainMenu111 = 13,
    MainMenu117 = 14,
    Bracket113 = 15,
    MainMenu114 = 16,
    Lottery115 = 17,
    MainMenu116 = 18,
    Garage201 = 19,
    Garage202 = 20,
    Garage203 = 21,
    Garage204 = 22,
    Garage205 = 23,
    CarDealer206 = 24,
    Garage207 = 25,
    Garage208 = 26,
    Garage209 = 27,
    Multiplayer = 28,
    RaceLoad = 29,
    ReplayLoad = 30,
    RaceCountdown = 31,
    RaceIntro = 32,
    RaceRestart = 33,
    Racing = 34,
    RaceRewind = 35,
    RaceEnd = 36,
    RaceIdle = 37,
    Pause401 = 38,
    Pause402 = 39,
    Pause403 = 40,
    Pause406 = 41,
    Pause407 = 42,
    Pause408 = 43,
    Pause404 = 44,
    Results501 = 45,
    Results502 = 46,
    Results503 = 47,
    Results504 = 48,
    Results505 = 49,
    Results506 = 50,
    Replay507 = 51,
    Results509 = 52,
    Results508 = 53,
    Multiplayer601 = 54,
    Multiplayer602 = 55,
    Multiplayer603 = 56,
    Multiplayer604 = 57,
    Multiplayer605 = 58,
    Multiplayer606 = 59,
    Multiplayer607 = 60,
    Multiplayer608 = 61,
    Multiplayer609 = 62,
    Multiplayer610 = 63,
    Multiplayer611 = 64,
    Multiplayer612 = 65,
    Multiplayer613 = 66,
    Multiplayer614 = 67,
    Multiplayer615 = 68,
    Freemium701 = 69,
    Freemium702 = 70,
    PlayerProfile901 = 71,
};

constexpr int kMenuCount = 72;

constexpr bool IsMenuId(int id)
{
    return id >= 0 && id < kMenuCount;
}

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
