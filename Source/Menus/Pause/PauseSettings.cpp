/*
 * Reads and changes the player's settings on behalf of the pause movie. The Build functions gather
 * stored values into movie objects; the Apply functions convert the movie's values, store them in
 * the profile or the DataBase and hand them to the running game: the car's controls, the sound,
 * the texts or the notifications. Storing comes first where the running part is given no value and
 * has to look it up. Changes of control method, user settings and language also save the profile;
 * the volume and assist functions request no save. The callbacks at the end mostly unpack
 * arguments and wrap results.
 */
#include "Menus/Pause/PauseSettings.h"

#include "App/Core/GameRandom.h"
#include "App/Device/LocalNotificationManager.h"
#include "App/Game.h"
#include "App/Text/Language.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/CarManager.h"
#include "Data/DataBase.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Menus/Pause/MenuIGM.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Menus/Race/RaceTutorial.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Platform/Platform.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarControls.h"
#include "Race/Control/ControlSettings.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Render/Targets/ScreenCapture.h"
#include "Scenes/BaseScene.h"
#include "Scenes/MenuScene.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Menu/ShowroomView.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace igm
{

namespace
{

// Texts of pack 0: the control methods' titles and descriptions.
constexpr int kTextControlTitle = 54;
// Method i has its title at 54 + i and its description at 58 + i, so method 3 uses 57 and 61. With
// a fifth method the title ids would run into the first description.
constexpr int kTextControlDescription = 58;
constexpr int kControlMethodCount = static_cast<int>(SteeringMode::TiltWithPedals) + 1;

// The share texts, pack 6 entries 81 to 85.
constexpr int kTextShareFirst = 393297;
// The first id is 6 * 65536 + 81 = 393297, so variants 0 to 4 end at 393301.
constexpr int kShareVariants = 5;
/// Longer messages are cut at a character boundary to this many bytes.
constexpr size_t kShareMessageMax = 511;
/// The white flash that follows a screenshot, in ms.
constexpr int kFlashInMs = 10;
constexpr int kFlashHoldMs = 90;
constexpr int kFlashOutMs = 900;

/// Playlist i plays music track i + 1; track 0 is the menus'.
constexpr std::array<int, 5> kPlaylistTracks = {1, 2, 3, 4, 5};

constexpr float kVolumeFade = 0.1f;
/// The movie's sliders run from 0 to this; volumes are percents of it, the sensitivity runs the other way.
constexpr float kSliderFull = 100.0f;

// Camera switches that the race camera reads; neither is stored in the profile.
bool s_dynamicCamera[2] = {false, false};
bool s_cameraTilt = true;

/// The preview of the menu music, looping until stopped.
SoundHandle s_previewMusic;

swfplayer::ASValue Number(double value)
{
    return swfplayer::ASValue(value);
}

swfplayer::ASValue Text(const std::string& text)
{
    return swfplayer::ASValue(swfplayer::String(text));
}

// A missing string manager or text gives an empty string, because building a std::string from a
// null pointer is undefined.
std::string GameText(int id)
{
    const char* text = g_stringManager ? g_stringManager->GetText(id) : nullptr;
    return text ? text : "";
}

PlayerProfile::SettingsData& Settings()
{
    return GetCurrentProfile().settings;
}

// Makes the local car load its control settings again. Only the aids flag is passed, so callers
// have to store a new value before they call this. Without a local racer or its controls, the
// stored value is all that changes.
void ReloadLocalControls(bool withoutAids)
{
    if (RaceCarBase* car = hud::FindLocalRacer())
        if (CarControls* controls = car->GetControls())
            controls->ReloadSettings(withoutAids);
}

void PlayOnce(std::string_view event)
{
    SoundManager::GetInstance().PlaySound(event);
}

bool SameFloat(float a, float b)
{
    return a == b;
}

/// Reads a member that the movie may leave out; false when it is undefined.
bool ReadMember(swfplayer::ASObject& object, const char* name, swfplayer::ASValue& value)
{
    value = object.readMember(name);
    return !value.isUndefined();
}

}  // namespace

// Controls

swfplayer::ASObject* BuildControlData(swfplayer::Player& player)
{
    auto* methods = new swfplayer::ASArray(&player);
    for (int i = 0; i < kControlMethodCount; ++i)
    {
        auto* method = new swfplayer::ASObject(&player);
        method->setMemberByName("sControlTitle", Text(GameText(kTextControlTitle + i)));
        method->setMemberByName("sControlDescription", Text(GameText(kTextControlDescription + i)));
        methods->push(method);
    }
    const DataBase& controls = DataBase::GetInstance();
    const PlayerProfile::SettingsData& settings = Settings();
    auto* data = new swfplayer::ASObject(&player);
    data->setMemberByName("arrControls", methods);
    data->setMemberByName("nCurrentControlIndex", Number(controls.ReadInt(eDBLabel::ControlMethod)));
    data->setMemberByName("nControlSteeringAssist", Number(settings.DASteer));
    data->setMemberByName("nControlBreakAssist", Number(settings.DABreaks));
    // Turns the stored value back into the slider's: a slider at 30 is stored as 70, and |100 -
    // 70| shows 30 again.
    data->setMemberByName("nControlSensitivity",
                          Number(std::abs(kSliderFull - controls.ReadDouble(eDBLabel::Sensitivity))));
    return data;
}

void ApplySensitivitySlider(int32_t slider)
{
    // The clamp only matters for sliders outside 0 to 200: 30 gives 70 and 100 gives 0, while -20
    // gives 120, which is limited to 100.
    const float value = std::clamp(std::abs(static_cast<float>(slider) - kSliderFull), 0.0f, kSliderFull);
    DataBase& controls = DataBase::GetInstance();
    // Has to be read before the write below, or the comparison would find no change. Float to
    // double and back loses nothing, so the exact comparison treats an unmoved slider as equal.
    const float old = static_cast<float>(controls.ReadDouble(eDBLabel::Sensitivity));
    controls.WriteToDB<double>(eDBLabel::Sensitivity, value);
    ReloadLocalControls(false);
    if (!SameFloat(value, old))
    {
        PlayOnce("ev_sfx_menu_click");
        // The race lowers the method's recorded least sensitivity to this one.
        GetCurrentProfile().online.ChngSens = true;
    }
}

// Sets one assist and leaves the other alone. The level is reduced to a byte, so 300 becomes 44
// and -1 becomes 255; only 0 to 255 are kept as they are.
void ApplyAssistLevel(bool braking, int32_t level)
{
    PlayerProfile::SettingsData& settings = Settings();
    settings.DASetting = 0;
    (braking ? settings.DABreaks : settings.DASteer) = static_cast<uint8_t>(level & 0xff);
    ReloadLocalControls(false);
}

void ApplyControlMethod(int32_t method)
{
    DataBase& controls = DataBase::GetInstance();
    if (method == controls.ReadInt(eDBLabel::ControlMethod))
        return;
    controls.WriteToDB<int>(eDBLabel::ControlMethod, method);
    // Only TiltWithPedals hands the throttle to the pedals; methods 0 to 2 switch to the automatic
    // one. This has to be stored before the reload below, which is not told about it.
    if (method >= 0 && method < kControlMethodCount)
        controls.WriteToDB<int>(eDBLabel::ThrottleMethod,
                                static_cast<int>(method == static_cast<int>(SteeringMode::TiltWithPedals)
                                                     ? ControlScheme::Pedals
                                                     : ControlScheme::AutoThrottle));
    // The flag asks for controls without aids, so changing the method during a pro challenge race
    // does not bring them back.
    ReloadLocalControls(hud::IsProChallengeRace());
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    AchievementsManager::GetInstance().OnControlMethodChanged(method);
    // From now on the race counts its time, and records its sensitivity, for this method.
    PlayerProfile::OnlineData& statistics = GetCurrentProfile().online;
    statistics.CurSch = method;
    statistics.ChngSens = true;
    RaceTutorial::RequestControlSchemeHint();
}

// Sound and music

float VolumeFromPercent(int32_t percent)
{
    const float v = static_cast<float>(percent) * 0.01f;
    return v > 1.0f ? 1.0f : std::max(0.0f, v);
}

swfplayer::ASObject* BuildSoundData(swfplayer::Player& player)
{
    const PlayerProfile::SettingsData& settings = Settings();
    auto* data = new swfplayer::ASObject(&player);
    // Percent 35 is stored as a float near 0.35, so the product may miss 35 slightly; rounding
    // returns the whole number that the slider was set to.
    data->setMemberByName("nMasterVolume", Number(std::round(settings.MasterVol * kSliderFull)));
    data->setMemberByName("nMusicVolume", Number(std::round(settings.MusicVol * kSliderFull)));
    data->setMemberByName("nEngineVolume", Number(std::round(settings.EngVol * kSliderFull)));
    data->setMemberByName("nEffectsVolume", Number(std::round(settings.SFXVol * kSliderFull)));
    data->setMemberByName("bVoiceoverEnabled", settings.VOEnable);
    data->setMemberByName("bVoiceoverSupported", MusicManager::GetInstance().IsVoiceOverSupported());
    data->setMemberByName("inGamePlaylistIndex", Number(settings.PListId));
    return data;
}

void ApplyMasterVolume(int32_t percent)
{
    const float v = VolumeFromPercent(percent);
    Settings().MasterVol = v;
    SoundManager::GetInstance().SetMasterVolume(v);
}

void ApplyMusicVolume(int32_t percent)
{
    const float v = VolumeFromPercent(percent);
    SoundManager& sound = SoundManager::GetInstance();
    // Read before the new volume is set, since the poll below depends on whether the volume
    // changes.
    const float old = sound.GetGroupVolume("music");
    Settings().MusicVol = v;
    sound.SetGroupVolume("music", v, kVolumeFade);
    // While the device's own music plays, its player is told at once.
    ExternalMusicPlayer& deviceMusic = sound.GetExternalPlayer();
    if (!SameFloat(v, old) && deviceMusic.IsPlaying() && v > 0.0f)
        deviceMusic.Poll();
}

// Sets the volume on the player's engine and, with a fade, on its sound group, then plays a roar
// as a sample of the sound. The roar is skipped while one is still playing, so dragging the slider
// through many values does not stack them.
void ApplyEngineVolume(int32_t percent)
{
    const float v = VolumeFromPercent(percent);
    SoundManager& sound = SoundManager::GetInstance();
    const float old = sound.GetGroupVolume("sfx_player_engine");
    Settings().EngVol = v;
    sound.SetPlayerEngineVolume(v, 0.0f);
    sound.SetGroupVolume("sfx_player_engine", v, kVolumeFade);
    if (!SameFloat(v, old) && !sound.IsSoundPlaying("ev_sfx_menu_engine_roar"))
        PlayOnce("ev_sfx_menu_engine_roar");
}

void ApplyEffectsVolume(int32_t percent)
{
    const float v = VolumeFromPercent(percent);
    SoundManager& sound = SoundManager::GetInstance();
    const float old = sound.GetGroupVolume("sfx");
    Settings().SFXVol = v;
    sound.SetEffectsVolume(v, 0.0f);
    sound.SetGroupVolume("sfx", v, kVolumeFade);
    if (!SameFloat(v, old))
        PlayOnce("ev_sfx_menu_click");
}

void ApplyVoiceOvers(bool enabled)
{
    Settings().VOEnable = enabled;
    MusicManager::GetInstance().SetVoiceOversEnabled(enabled);
}

// Playlist 2, for instance, selects and starts track 3. The range check comes first because the
// index subscripts the table, and a bad one must not reach the profile either.
void ApplyPlaylist(int32_t playlist)
{
    if (playlist < 0 || playlist >= static_cast<int32_t>(kPlaylistTracks.size()))
        return;
    Settings().PListId = playlist;
    MusicManager& music = MusicManager::GetInstance();
    music.SetSelectedTrack(kPlaylistTracks[static_cast<size_t>(playlist)]);
    music.PlaySelectedTrack(false, 0.0f);
}

namespace
{

/// Plays the menu music and starts it again each time it ends.
void PlayIGMPreviewMusic()
{
    // Passing itself as the end callback makes the loop. Each round stores a new handle, so
    // StopPreviewMusic stops the round now playing rather than one that has ended.
    s_previewMusic = SoundManager::GetInstance().PlaySoundWithCallback("evn_music_menu", &PlayIGMPreviewMusic);
}

}  // namespace

// Game settings and language

bool IsDynamicCameraEnabled()
{
    return s_dynamicCamera[0] && s_dynamicCamera[1];
}

bool IsCameraTiltEnabled()
{
    return s_cameraTilt;
}

swfplayer::ASObject* BuildUserSettings(swfplayer::Player& player)
{
    const PlayerProfile::SettingsData& settings = Settings();
    auto* data = new swfplayer::ASObject(&player);
    data->setMemberByName("cameraMode", Number(settings.CamMode));
    data->setMemberByName("bDisplayMinimap", settings.DspMap);
    data->setMemberByName("bDisplayNavLine", settings.DspNavLine);
    data->setMemberByName("dailyRaceNotifications", settings.DspDaily);
    data->setMemberByName("challengesNotifications", settings.DspCrew);
    data->setMemberByName("mechanicsNotifications", settings.DspMechs);
    data->setMemberByName("unitSystem", Number(settings.Units));
    // Comes from the switches in this file and not from the profile, so it is false after each
    // start until the movie turns it on.
    data->setMemberByName("bDynamicCamera", IsDynamicCameraEnabled());
    data->setMemberByName("bCameraTilt", settings.CameraTilt);
    return data;
}

// Copies the members that are present into the profile, then saves once. The lambda and the later
// reads share `value`, so each member has to be used before the next is read. A negative unit
// system becomes 0 before the unsigned cast; -1 would otherwise turn into 4294967295.
void ApplyUserSettings(swfplayer::ASObject& object)
{
    PlayerProfile::SettingsData& settings = Settings();
    swfplayer::ASValue value;
    const auto flag = [&](const char* name, bool& target) {
        if (ReadMember(object, name, value))
            target = value.toBool();
    };
    flag("bDisplayMinimap", settings.DspMap);
    flag("bDisplayNavLine", settings.DspNavLine);
    flag("dailyRaceNotifications", settings.DspDaily);
    flag("challengesNotifications", settings.DspCrew);
    flag("mechanicsNotifications", settings.DspMechs);
    // The getter's name; a movie that sends the older "unitsSystem" is understood too.
    if (ReadMember(object, "unitSystem", value) || ReadMember(object, "unitsSystem", value))
        settings.Units = static_cast<uint32_t>(std::max(0, value.toInt()));
    if (ReadMember(object, "cameraMode", value))
        settings.CamMode = value.toInt();
    if (ReadMember(object, "bDynamicCamera", value))
        s_dynamicCamera[0] = s_dynamicCamera[1] = value.toBool();
    if (ReadMember(object, "bCameraTilt", value))
        settings.CameraTilt = s_cameraTilt = value.toBool();
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
    {
        notifications->SetChallengesNotifications(settings.DspCrew);
        notifications->SetDailyRaceNotifications(settings.DspDaily);
        notifications->SetMechanicsNotifications(settings.DspMechs);
    }
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
}

// Both checks come before the first change, so a refusal leaves everything as it was. Without a
// string manager the texts cannot be checked and a known name is enough. The string manager
// switches before the menus are told, so they can already ask it for the new language.
bool ApplyLanguage(std::string_view name)
{
    const Language language = FindLanguage(name);
    if (language == Language::None || (g_stringManager && !g_stringManager->HasTexts(language)))
        return false;
    if (g_stringManager)
        g_stringManager->SetLanguage(language);
    if (MenuManager* menus = MenuManager::Instance())
        menus->OnLanguageChanged(name);
    GetCurrentProfile().SetLanguage(language);
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
    if (g_stringManager)
        g_stringManager->LoadPack(true);
    // In the menus the showroom car's plate and the bar are drawn again in the new language; the race has neither.
    if (BaseScene::s_currentKind == static_cast<int>(SceneKind::Track))
        return true;
    const MenuScene* scene = showroom::GetMenuScene();
    const RaceCar* car = scene ? scene->GetShowroomCar() : nullptr;
    if (!car)
        return true;
    const CComponentCarInfo& info = car->GetTemplate();
    // The brand and model names are looked up only now, after the pack is loaded, so that they
    // come out in the new language.
    NameplatesManager::GetInstance().SetLocalNameplate(
        std::to_string(info.m_brandId), FindTextOrEmpty(info.m_brandTextId), FindTextOrEmpty(info.m_modelTextId));
    if (MenuManager* menus = MenuManager::Instance(); menus && menus->IsMovieLoaded(kMovieFreemiumBar))
        menus->CallMovie(kMovieFreemiumBar, "", "initFreemiumBar");
    return true;
}

// Clears the stored controls, the profile and the online save before the state changes, so the
// first state does not start on the old data. Without a game the data is still reset, but no state
// is entered.
void ResetSave()
{
    DataBase::GetInstance().Reset();
    ProfileSaveManager::GetInstance().ResetCurrentProfile();
    COnlineManager::GetInstance().deleteOnlineSave();
    if (g_game)
        g_game->ChangeState(eMenus::Init, 1);
}

// The screenshot

std::string ComposeShareMessage(uint32_t randomState)
{
    // Uses the bits above the lowest 16, modulo 5: a state of 0x00080000 gives 8 % 5 = 3, so text
    // 393300 with the track's name.
    const int variant = static_cast<int>((randomState >> 16) % kShareVariants);
    // Variants 1 and 3 have to be the texts that speak of a track; the other three get the name of
    // the car in slot 0. Reordering the texts means changing this line too.
    const bool namesTrack = variant == 1 || variant == 3;
    std::string second;
    if (namesTrack)
    {
        const TrackList& tracks = GetTrackList();
        const int trackIndex = g_game ? g_game->m_trackIndex : -1;
        second = GetTrackDisplayName(tracks, GetTrackIdAt(tracks, trackIndex));
    }
    else if (g_game)
    {
        second = GetCarDisplayName(g_game->GetCarSettings(0).carId);
    }
    std::string message = FillFormat(GameText(kTextShareFirst + variant), {GetCurrentProfile().GetName(), second});
    if (message.size() > kShareMessageMax)
    {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back to the first
        // byte of the character at the cut. With a three-byte character in bytes 510 to 512, end
        // moves from 511 to 510 and the whole character is dropped.
        size_t end = kShareMessageMax;
        while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xc0) == 0x80)
            --end;
        message.resize(end);
    }
    return message;
}

// The callbacks

void TakeScreenshotCallback(const swfplayer::FunctionCall&)
{
    PlayOnce("ev_sfx_menu_screenshot");
    if (GameOptions::GetBoolValue("use_fancy_screenshots", false))
        TakeFancyScreenshot();
    else
        TakeScreenshot();
    if (g_game)
        g_game->StartScreenFade(kFlashInMs, kFlashHoldMs, kFlashOutMs, kWhiteFade);
}

void GetLastPhotoFile(const swfplayer::FunctionCall& call)
{
    *call.result = swfplayer::ASValue(swfplayer::String(Platform::GetLastPhotoFile().c_str()));
}

void GetAllControlData(const swfplayer::FunctionCall& call)
{
    if (swfplayer::Player* player = call.getPlayer(); player && hud::IsMovieLoaded(kMovieIGM))
        *call.result = swfplayer::ASValue(BuildControlData(*player));
}

void GetSoundData(const swfplayer::FunctionCall& call)
{
    if (swfplayer::Player* player = call.getPlayer(); player && hud::IsMovieLoaded(kMovieIGM))
        *call.result = swfplayer::ASValue(BuildSoundData(*player));
}

void PlayPreviewMusic(const swfplayer::FunctionCall&)
{
    PlayIGMPreviewMusic();
}

void StopPreviewMusic(const swfplayer::FunctionCall&)
{
    SoundManager::GetInstance().StopSoundWithCallback(s_previewMusic, 0.0f);
}

void GetUserSettings(const swfplayer::FunctionCall& call)
{
    if (swfplayer::Player* player = call.getPlayer())
        *call.result = swfplayer::ASValue(BuildUserSettings(*player));
}

void SetUserSettings(const swfplayer::FunctionCall& call)
{
    if (swfplayer::ASObject* settings = call.arg(0).toObject())
        ApplyUserSettings(*settings);
}

void SetLanguage(const swfplayer::FunctionCall& call)
{
    const swfplayer::ASValue& name = call.arg(0);
    // An argument that is not a string is passed as an empty name, not as its text form. The view
    // may point into a temporary string that lives only until this statement ends, so keep the
    // conversion inside the call.
    ApplyLanguage(name.isString() ? name.toString().view() : std::string_view());
}

// Walks the enum values from English to Arabic, so a language is offered only when its value lies
// in that range. Without a string manager nothing is left out.
std::vector<std::string_view> OfferedLanguages()
{
    std::vector<std::string_view> names;
    for (int index = static_cast<int>(Language::English); index <= static_cast<int>(Language::Arabic); ++index)
    {
        const auto language = static_cast<Language>(index);
        if (!g_stringManager || g_stringManager->HasTexts(language))
            names.push_back(GetLanguageInfo(language).name);
    }
    return names;
}

void GetLanguages(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = call.getPlayer();
    if (!player)
        return;
    auto* names = new swfplayer::ASArray(player);
    for (const std::string_view name : OfferedLanguages())
        names->push(swfplayer::ASValue(swfplayer::String(std::string(name).c_str())));
    auto* result = new swfplayer::ASObject(player);
    result->setMemberByName("names", swfplayer::ASValue(names));
    result->setMemberByName(
        "current", swfplayer::ASValue(swfplayer::String(GetLanguageInfo(GetCurrentProfile().GetLanguage()).name)));
    *call.result = swfplayer::ASValue(result);
}

void ResetSave(const swfplayer::FunctionCall&)
{
    // Calls the overload without arguments, which does the work; this is no recursion.
    ResetSave();
}

void GetSharePhotoData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = call.getPlayer();
    if (!player)
        return;
    const CSocialManager* social = CSocialManager::FindInstance();
    auto* data = new swfplayer::ASObject(player);
    data->setMemberByName("isLoggedInFacebook", social && social->isLoggedIn(ESocialNetwork::Facebook));
    *call.result = swfplayer::ASValue(data);
}

void SharePhoto(const swfplayer::FunctionCall&)
{
    // Advanced first, so that sharing twice can pick a different text; ComposeShareMessage only
    // reads the value it is given.
    GameRandomState.Next();
    Platform::ShowSharePhoto(ComposeShareMessage(GameRandomState.state).c_str());
}

void TrackSharePhotoVisible(const swfplayer::FunctionCall&)
{
    menu_callbacks::TrackShareShown(TrackingShareFromPhoto);
}

}  // namespace igm
