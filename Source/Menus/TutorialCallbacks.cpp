// Alert boxes, the menu tutorial's steps and highlighted objects, and the tracked tutorial interactions.

#include "Data/GameEnums.h"
#include "Menus/AlertBoxes.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/MusicManager.h"

#include <optional>
#include <string>

namespace
{

using namespace menu_callbacks;

void AlertBoxRegister(const FunctionCall& fn)
{
    const int movieIndex = IntArg(fn, 0);
    const std::string path = TextArg(fn, 1);
    const int duration = IntArg(fn, 2);
    if (MenuMovie* movie = LoadedMovie(movieIndex))
        AlertBoxes::GetInstance().Register(movieIndex, movie->find(path.c_str()), duration);
}

/// arg 1, forcing the voice over the player's settings, counts only in a call of exactly two arguments.
void PlayVoice(const FunctionCall& fn)
{
    MusicManager::GetInstance().PlayVoiceOverNow(TextArg(fn, 0), fn.nargs == 2 && BoolArg(fn, 1));
}

void SetHighlightCharacter(const FunctionCall& fn)
{
    const int id = IntArg(fn, 0);
    const int movieIndex = IntArg(fn, 1);
    const std::string path = TextArg(fn, 2);
    MenuMovie* movie = LoadedMovie(movieIndex);
    if (!movie)
        return;
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    tutorial.ClearHighlights();
    const swfplayer::ASValue answer = movie->find(path.c_str()).invokeMethod("GetTutorialHighlightedObject", {id});
    if (!answer.isString())
        return;
    const std::string pieces = answer.getString().c_str();
    for (size_t start = 0; start <= pieces.size();)
    {
        const size_t end = std::min(pieces.find(';', start), pieces.size());
        const std::string piece = pieces.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        // The movie may have been unloaded by the script that answered.
        if (!(movie = LoadedMovie(movieIndex)))
            return;
        tutorial.AddHighlight(movieIndex, movie->find(piece.c_str()), movie->find((piece + ".hitzone").c_str()));
    }
}

void SetCustomTutorialHighlight(const FunctionCall& fn)
{
    MenuTutorial::GetInstance().SetTutorialHighlightedObject(IntArg(fn, 1), TextArg(fn, 2), IntArg(fn, 0));
}

/// The flag that answers is the one of the race-mode hints that belongs to race type 3.
void IsTutorialRacePassed(const FunctionCall& fn)
{
    *fn.result = GetCurrentProfile().settings.raceTuts[static_cast<size_t>(RaceType::Overtake)];
}

void IsMenuTutorialPassed(const FunctionCall& fn)
{
    *fn.result = MenuTutorial::GetInstance().IsStepDone(static_cast<TutorialStep>(IntArg(fn, 0)));
}

void SetMenuTutorialPassed(const FunctionCall& fn)
{
    MenuTutorial::GetInstance().SetStepDone(static_cast<TutorialStep>(IntArg(fn, 0)));
}

void GetActiveMenuTutorial(const FunctionCall& fn)
{
    *fn.result = MenuTutorial::GetInstance().GetActiveStep();
}

/// Only while tracking runs; an unknown name changes nothing. A start is saved at once, an end with the next save.
void TrackProgress(const FunctionCall& fn, bool start)
{
    const std::optional<MenuTutorial::Interaction> interaction = MenuTutorial::FindInteraction(TextArg(fn, 0));
    if (!interaction || !CTrackingManager::FindInstance())
        return;
    MenuTutorial::ReportInteraction(*interaction, start);
    if (start)
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void TrackProgressStart(const FunctionCall& fn)
{
    TrackProgress(fn, true);
}

void TrackProgressEnd(const FunctionCall& fn)
{
    TrackProgress(fn, false);
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBAlertBox_Register", AlertBoxRegister},
    {"CBTutorial_PlayVoice", PlayVoice},
    {"CBTutorial_TrackProgress", TrackProgressStart},
    {"CBTutorial_TrackProgressEnd", TrackProgressEnd},
    {"CBTutorial_SetHighlightCharacter", SetHighlightCharacter},
    {"CBTutorial_SetCustomTutorialHighligh", SetCustomTutorialHighlight},
    {"CBIsTutorialRacePassed", IsTutorialRacePassed},
    {"CBIsMenuTutorialPassed", IsMenuTutorialPassed},
    {"CBSetMenuTutorialPassed", SetMenuTutorialPassed},
    {"CBGetActiveMenuTutorial", GetActiveMenuTutorial},
};

}  // namespace

void RegisterMenuTutorialCallbacks()
{
    Register(kCallbacks);
}
