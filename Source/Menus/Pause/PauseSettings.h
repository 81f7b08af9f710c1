#pragma once

#include "swfplayer/core/function/FunctionCall.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace swfplayer
{
class ASObject;
class Player;
}  // namespace swfplayer

/// The pause menu's settings: controls, sound and music, the game settings, the language, the save reset and the
/// screenshot. Each callback is registered by `MenuIGM` under its own name; the work beneath them is public so
/// that it can be checked without a movie. Game thread only.
namespace igm
{

// Controls. A change reaches the local player's car at once.

/// Titles and descriptions of the four methods, the current method, both assists and the sensitivity.
swfplayer::ASObject* BuildControlData(swfplayer::Player& player);
/// The slider's value s is stored as |s - 100|, limited to 0 to 100. A change plays a click.
void ApplySensitivitySlider(int32_t slider);
/// The player's own level replaces the preset; the low 8 bits are kept.
void ApplyAssistLevel(bool braking, int32_t level);
/// Nothing when the method is in use already; else stores, applies and saves it.
void ApplyControlMethod(int32_t method);

// Sound and music. Volumes are 0 to 1 in the game, percent in the movie.

float VolumeFromPercent(int32_t percent);
swfplayer::ASObject* BuildSoundData(swfplayer::Player& player);
void ApplyMasterVolume(int32_t percent);
void ApplyMusicVolume(int32_t percent);
void ApplyEngineVolume(int32_t percent);
void ApplyEffectsVolume(int32_t percent);
void ApplyVoiceOvers(bool enabled);
/// Playlists 0 to 4 are music tracks 1 to 5; any other index is ignored.
void ApplyPlaylist(int32_t playlist);

// Game settings and language.

swfplayer::ASObject* BuildUserSettings(swfplayer::Player& player);
/// Members missing from the object leave their setting as it is. Saves the profile.
void ApplyUserSettings(swfplayer::ASObject& settings);
/// Both dynamic-camera switches, false at start.
bool IsDynamicCameraEnabled();
bool IsCameraTiltEnabled();
/// False, and nothing changes, for a name that is no language of the game or one whose texts the data lacks.
bool ApplyLanguage(std::string_view name);
/// The names of the languages whose texts the data holds, in the game's order.
std::vector<std::string_view> OfferedLanguages();
/// Back to a new profile and default controls, then to the first state.
void ResetSave();

// The screenshot and its sharing.

/// The share text for that random value, filled with the player's name and the car's or the track's.
std::string ComposeShareMessage(uint32_t randomState);

// The movie's callbacks.
void TakeScreenshotCallback(const swfplayer::FunctionCall& call);
/// The photo album's file of the last screenshot, so that the menu can say where it went; empty before one.
void GetLastPhotoFile(const swfplayer::FunctionCall& call);
void GetAllControlData(const swfplayer::FunctionCall& call);
void GetSoundData(const swfplayer::FunctionCall& call);
void PlayPreviewMusic(const swfplayer::FunctionCall& call);
void StopPreviewMusic(const swfplayer::FunctionCall& call);
void GetUserSettings(const swfplayer::FunctionCall& call);
void SetUserSettings(const swfplayer::FunctionCall& call);
void SetLanguage(const swfplayer::FunctionCall& call);
/// {names: the offered languages, current: the profile's}.
void GetLanguages(const swfplayer::FunctionCall& call);
void ResetSave(const swfplayer::FunctionCall& call);
void GetSharePhotoData(const swfplayer::FunctionCall& call);
void SharePhoto(const swfplayer::FunctionCall& call);
void TrackSharePhotoVisible(const swfplayer::FunctionCall& call);

/// The callbacks that hand the movie's first argument to one of the settings above.
template <void (*Apply)(int32_t)>
void ApplyNumberArgument(const swfplayer::FunctionCall& call)
{
    Apply(call.arg(0).toInt());
}
template <void (*Apply)(bool)>
void ApplyFlagArgument(const swfplayer::FunctionCall& call)
{
    Apply(call.arg(0).toBool());
}
template <bool Braking>
void ApplyAssistArgument(const swfplayer::FunctionCall& call)
{
    ApplyAssistLevel(Braking, call.arg(0).toInt());
}

}  // namespace igm
