/*
 * Gives the race menus plain functions over the menu manager, its movies and the profile menu's
 * view. Movie calls go through FindLoadedMovie, which turns a missing manager or an unloaded movie
 * into null, so the callers built on it return an empty handle, false or nothing.
 */
#include "Menus/Race/RaceMenuLinks.h"

#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/PlayerProfile/MenuPlayerProfile.h"
#include "Online/CSocialManager.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/RenderHandler.h"

namespace hud
{

namespace
{

MenuManager* Manager()
{
    return MenuManager::Instance();
}

}  // namespace

MenuMovie* FindLoadedMovie(int movieIndex)
{
    MenuManager* manager = Manager();
    return manager ? manager->GetMovie(movieIndex) : nullptr;
}

bool IsMovieLoaded(int movieIndex)
{
    return FindLoadedMovie(movieIndex) != nullptr;
}

swfplayer::CharacterHandle FindInMovie(int movieIndex, const char* path)
{
    MenuMovie* movie = FindLoadedMovie(movieIndex);
    return movie ? movie->find(path) : swfplayer::CharacterHandle();
}

void DrawAboveMenus(int movieIndex, swfplayer::Character& character)
{
    // Root is fetched anew on each call, so an unloaded movie ends the draw here. The character
    // stays visible afterwards, since nothing here restores its earlier flag.
    MenuMovie* movie = FindLoadedMovie(movieIndex);
    swfplayer::Root* root = movie ? movie->getRoot() : nullptr;
    if (!root)
        return;
    root->beginDisplay();
    character.setVisible(true);
    character.display();
    swfplayer::RenderHandler::flush();
}

float GetFlashScaleCoefficient()
{
    return static_cast<float>(MenuManager::GetFlashScaleCoefficient());
}

int GetScreenWidth()
{
    return MenuManager::GetScreenWidth();
}

int GetCurrentStateId()
{
    MenuManager* manager = Manager();
    // Without a manager the state is 0, and GetCurrentRacePhase then looks up the configuration of
    // state 0.
    return manager ? static_cast<int>(manager->GetCurrentMenuId()) : 0;
}

int GetCurrentRacePhase()
{
    return GetStateConfig(GetCurrentStateId()).subState;
}

void SetPlayerProfileMode(int mode)
{
    MenuPlayerProfile::View().mode = mode;
}

int GetPlayerProfileMode()
{
    return MenuPlayerProfile::View().mode;
}

}  // namespace hud
