// Alert boxes, the menu tutorial's steps and highlighted objects, and the tracked tutorial interactions.

#include "Menus/AlertBoxes.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/MusicManager.h"
#include "swfplayer/core/FunctionCall.h"
#include "swfplayer/core/NativeRegistry.h"

#include <json/value.h>

#include <string>
#include <string_view>

namespace
{

using swfplayer::FunctionCall;

constexpr int kTutorialActionStart = 52244;
constexpr int kTutorialActionEnd = 52245;

struct TrackedInteraction
{
    std::string_view name;
    int progressId;
};

/// By its "TutInter" marker.
constexpr TrackedInteraction kInteractions[] = {
    {"change_of_controls", 120245}, {"finish_race", 120246},
    {"enter_your_name", 120247},    {"buy_car", 120248},
    {"enter_first_race", 120249},   {"purchase_boost", 120250},
    {"finish_first_race", 120253},  {"buy_mechanic", 120254},
    {"upgrade_car", 120255},        {"start_second_race", 120256},
};

/// Text arguments that are not strings read as the empty text.
std::string TextArg(const FunctionCall& fn, int index)
{
    return fn.arg(index).getString().c_str();
}

MenuMovie* LoadedMovie(int movieIndex)
{
    MenuManager* manager = MenuManager::Instance();
    return manager && IsMovieIndex(movieIndex) ? manager->GetMovie(movieIndex) : nullptr;
}

void AlertBoxRegister(const FunctionCall& fn)
{
    const int movieIndex = fn.arg(0).toInt();
    const std::string path = TextArg(fn, 1);
    const int duration = fn.arg(2).toInt();
    if (MenuMovie* movie = LoadedMovie(movieIndex))
        AlertBoxes::GetInstance().Register(movieIndex, movie->find(path.c_str()), duration);
}

/// arg 1, forcing the voice over the player's settings, counts only in a call of exactly two arguments.
void PlayVoice(const FunctionCall& fn)
{
    MusicManager::GetInstance().PlayVoiceOverNow(TextArg(fn, 0), fn.nargs == 2 && fn.arg(1).toBool());
}

void SetHighlightCharacter(const FunctionCall& fn)
{
    const int id = fn.arg(0).toInt();
    const int movieIndex = fn.arg(1).toInt();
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
    MenuTutorial::GetInstance().SetTutorialHighlightedObject(fn.arg(1).toInt(), TextArg(fn, 2), fn.arg(0).toInt());
}

void IsTutorialRacePassed(const FunctionCall& fn)
{
    *fn.result = GetCurrentProfile().settings.TutPwnd;
}

void IsMenuTutorialPassed(const FunctionCall& fn)
{
    *fn.result = MenuTutorial::GetInstance().IsStepDone(fn.arg(0).toInt());
}

void SetMenuTutorialPassed(const FunctionCall& fn)
{
    MenuTutorial::GetInstance().SetStepDone(fn.arg(0).toInt());
}

void GetActiveMenuTutorial(const FunctionCall& fn)
{
    *fn.result = MenuTutorial::GetInstance().GetActiveStep();
}

void TrackProgress(const FunctionCall& fn, bool start)
{
    const std::string name = TextArg(fn, 0);
    for (size_t marker = 0; marker < std::size(kInteractions); ++marker)
    {
        if (kInteractions[marker].name != name)
            continue;
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        {
            Json::Value parameters;
            parameters["tutorial_action"] = start ? kTutorialActionStart : kTutorialActionEnd;
            parameters["tutorial_progress"] = kInteractions[marker].progressId;
            tracking->addEvent(TrackingTutorialProgress, parameters);
        }
        GetCurrentProfile().online.TutInter[marker] = start;
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
        return;
    }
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
    for (const swfplayer::NativeMethod& callback : kCallbacks)
        swfplayer::registerNativeFunction(callback.name, callback.callback);
}
