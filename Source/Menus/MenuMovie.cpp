/*
 * Hosts one Flash movie: it loads the file that its table row names, sizes it to the screen and
 * answers what the movie asks of the game. LoadMovie resets the pointers first, then loads, then
 * applies the row's flags and the viewport. Sound and text requests go straight to the sound and
 * string managers. A language change passes through the strings, the player and the profile before
 * the menu manager hears of it.
 */
#include "Menus/MenuMovie.h"

#include "App/Text/StringManager.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundManager.h"
#include "swfplayer/host/Context.h"

#include <string>

MenuMovie::MenuMovie(const MenuMovieDesc& row) : m_movieDesc(&row) {}

MenuMovie::~MenuMovie()
{
    unload();
}

bool MenuMovie::playSound(const cvuic::SoundRequest& request)
{
    // A request without a name plays nothing but still counts as handled.
    if (request.name && *request.name)
        SoundManager::GetInstance().PlaySound(request.name, 0.0f);
    return true;
}

bool MenuMovie::stopSound(const cvuic::SoundRequest& request)
{
    if (request.name && *request.name)
        SoundManager::GetInstance().StopSound(request.name, 0.0f);
    else
        SoundManager::GetInstance().StopAll(0.0f, false);
    return true;
}

const char* MenuMovie::getString(const char* /*section*/, const char* name)
{
    if (!name || !g_stringManager)
        return nullptr;
    const StringManager& strings = StringManager::GetInstance();
    const int id = strings.FindId(name);
    // An unknown name gives null, not an empty text, so the caller can tell the two apart.
    return id == kNoText ? nullptr : strings.GetText(id);
}

bool MenuMovie::setLanguage(const char* name)
{
    const std::string language = name ? name : "";
    if (g_stringManager)
    {
        StringManager& strings = StringManager::GetInstance();
        // The new texts are loaded before the player preloads and before the movies are told, so
        // whoever reacts to the change already reads the new language. The profile stores the
        // language that the string manager reports, not the name passed in.
        strings.SetLanguageAndLoadAll(FindLanguage(language));
        swfplayer::Context::preloadAll();
        GetCurrentProfile().SetLanguage(strings.GetLanguage());
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
    }
    if (MenuManager* manager = MenuManager::Instance())
        manager->OnLanguageChanged(language);
    return true;
}

void MenuMovie::LoadMovie()
{
    ResetCursors();

    std::string fileName = m_movieDesc->fileName;
    if (GameOptions::GetBoolValue("use_menu_ultra_res_texture", false))
        if (const size_t dot = fileName.rfind('.'); dot != std::string::npos)
            fileName.insert(dot, "_hd");

    // These flags belong to the host interface and not to this movie. They must be cleared
    // straight after the load, or they would also apply to the next movie loaded.
    MenuManager::SetHostForceHighRes(WantsHighResTextures());
    MenuManager::SetHostForceLowRes(WantsLowResTextures());
    load(fileName.c_str());
    MenuManager::SetHostForceHighRes(false);
    MenuManager::SetHostForceLowRes(false);

    // A failed load leaves no root, so the steps that need one are skipped.
    if (getRoot())
    {
        setRootBatchFlag(m_movieDesc->rootBatchFlag != 0);
        refreshTexts();
    }
    setPlayerTextFlag(m_movieDesc->playerTextFlag != 0);
    FitViewport(0);
}

void MenuMovie::FitViewport(int /*unused*/)
{
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    setViewport(0, 0, width, height, swfplayer::ScaleMode::ShowAll);
}

int MenuMovie::GetScreenWidth() const
{
    return MenuManager::GetScreenWidth();
}

int MenuMovie::GetScreenHeight() const
{
    return MenuManager::GetScreenHeight();
}

void MenuMovie::ResetCursors()
{
    setInputMode(swfplayer::InputFocusOnPress | swfplayer::InputPlainFlash);
    for (int pointer = 0; pointer < swfplayer::kPointerCount; ++pointer)
    {
        setPointerEnabled(pointer, true);
        m_cursorState[pointer] = {-1.0f, -1.0f, false};
        // An empty TouchPosition is (-1, -1) through its member defaults, not the corner (0, 0).
        m_touchPos[pointer] = {};
        m_cursorPending[pointer] = false;
        m_pressQueued[pointer] = false;
    }
}
