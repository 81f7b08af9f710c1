/*
 * Moves the player's progress between two slots in memory, their save files, the managers and the
 * live settings. SelectSlot loads a file, spreads its contents over the profile and the managers,
 * and writes a first file if none was loaded. Save goes the other way: it collects the live
 * settings, builds the document and writes it, but refuses a slot that is not loaded or is
 * write-protected. Load decides that protection, so that a file it could not take in whole is not
 * written over until its bytes are kept elsewhere. A scheduled save is a countdown that Update
 * runs down.
 */
#include "Profile/ProfileSaveManager.h"

#include "App/Core/Log.h"
#include "App/Device/LocalNotificationManager.h"
#include "Data/DataBase.h"
#include "Data/GameDataManager.h"
#include "Online/CChallengeManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "Profile/Storage/JsonFields.h"
#include "Profile/Storage/SaveFile.h"
#include "Profile/Storage/SaveLock.h"
#include "Sound/SoundNames.h"
#include "cvwebtools/Json.h"
#include "host/Alerts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace json = cvwebtools::json;

namespace
{

// These keys sit at the top level of the document, beside the profile's own sections. Writing and
// reading share them, so a renamed key would leave that section unfound in existing saves.
constexpr const char* kTimestampKey = "ts";
constexpr const char* kSecondChecksumKey = "crc2";
constexpr const char* kCrewKey = "crew";
constexpr const char* kMechanicsKey = "mechs";
constexpr const char* kNotificationsKey = "pushnotify";
constexpr const char* kChallengesKey = "challenges";
constexpr const char* kPurchasesKey = "onlinePurchaseRequests";

constexpr float kVolumeFadeSeconds = 0.1f;
// Indexed by the profile's PListId: playlist 0 selects track 1, and playlist 5 selects track 0.
constexpr std::array<int32_t, 6> kMusicTrackOfPlaylist = {1, 2, 3, 4, 5, 0};

// Every number but 1 maps to slot 0, which keeps the array index in range and lets the -1 of an
// unselected slot stand for the device's slot.
size_t GetSlotIndex(int32_t slot)
{
    return slot == ProfileSaveManager::kOnlineSlot ? ProfileSaveManager::kOnlineSlot : ProfileSaveManager::kDeviceSlot;
}

void WriteManagerSections(Json::Value& document)
{
    const GameDataManager& gameData = GameDataManager::GetInstance();
    gameData.GetCrewManager().Save(document[kCrewKey]);
    gameData.GetMechanicsManager().Save(document[kMechanicsKey]);
    // Indexing creates the member, so the key is in the file even when there is no notification
    // manager to fill it.
    Json::Value& notificationSection = document[kNotificationsKey];
    if (const LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->Save(notificationSection);
    CChallengeManager::GetInstance().save(document[kChallengesKey]);
    OnlinePurchaseRequestManager::GetInstance().Save(document[kPurchasesKey]);
}

void ReadManagerSections(const Json::Value& document)
{
    const GameDataManager& gameData = GameDataManager::GetInstance();
    gameData.GetCrewManager().Load(json::Member(document, kCrewKey));
    gameData.GetMechanicsManager().Load(json::Member(document, kMechanicsKey));
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->Load(json::Member(document, kNotificationsKey));
    CChallengeManager::GetInstance().load(json::Member(document, kChallengesKey));
    OnlinePurchaseRequestManager::GetInstance().Load(json::Member(document, kPurchasesKey));
}

// The HasInstance and FindInstance checks keep a reset from creating a manager that has not been
// used yet.
void ResetManagers()
{
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().resetState();
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->reset();
    if (CChallengeManager::HasInstance())
        CChallengeManager::GetInstance().clear();
    if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance())
        leaderboards->reset();
    GameDataManager::GetInstance().GetMechanicsManager().Reset();
}

/// The game's alert, which waits for the player's OK.
void TellPlayer(const std::string& message)
{
    host::ShowAlert({"Speedhall 2", message, {"OK"}, nullptr});
}

/// The first free name of "<path>.bad1", "<path>.bad2" and so on.
std::string FindAsideName(const std::string& path)
{
    std::string newPath;
    // The empty test forces a first pass. If "profile1.sav.bad1" exists, the loop goes on to
    // "profile1.sav.bad2", so a save that was kept earlier is not overwritten.
    for (int number = 1; newPath.empty() || !IOManager::IsMissing(newPath); ++number)
        newPath = path + ".bad" + std::to_string(number);
    return newPath;
}

/// Renames an unusable save out of the way, so that a new one can be written without losing its bytes.
bool SetAside(const std::string& path, const std::string& reason)
{
    const std::string newPath = FindAsideName(path);
    if (std::rename(path.c_str(), newPath.c_str()) != 0)
    {
        LogError("%s: %s, and it cannot be set aside; progress will not be saved", path.c_str(), reason.c_str());
        TellPlayer("Your saved progress could not be read (" + reason +
                   "), and it could not be moved out of the way, so this game will not be saved.");
        return false;
    }
    LogWarning("%s: %s; set aside as %s", path.c_str(), reason.c_str(), newPath.c_str());
    TellPlayer("Your saved progress could not be read (" + reason + "). It has been kept as " + newPath +
               ", and a new game has been started.");
    return true;
}

/// Copies a save that the game reads, but not whole, before the game first writes over it.
bool KeepCopy(const std::string& path, const std::string& reason)
{
    std::vector<uint8_t> bytes;
    const std::string copyPath = FindAsideName(path);
    if (!IOManager::ReadFile(path, bytes) || !IOManager::ReplaceFile(copyPath, bytes))
    {
        LogError("%s: %s, and no copy of it can be kept; progress will not be saved", path.c_str(), reason.c_str());
        return false;
    }
    LogWarning("%s: %s; a copy is kept as %s", path.c_str(), reason.c_str(), copyPath.c_str());
    TellPlayer("Your saved progress " + reason + ". A copy of it has been kept as " + copyPath + ".");
    return true;
}

void ApplySoundSettings(const PlayerProfile::SettingsData& settings, ProfileGameHooks& game)
{
    game.SetGroupVolume(sound_group::kMaster, settings.MasterVol, kVolumeFadeSeconds);
    game.SetGroupVolume(sound_group::kMusic, settings.MusicVol, kVolumeFadeSeconds);
    game.SetEngineLevel(settings.EngVol);
    game.SetGroupVolume(sound_group::kPlayerEngine, settings.EngVol, kVolumeFadeSeconds);
    game.SetEffectsLevel(settings.SFXVol);
    game.SetGroupVolume(sound_group::kEffects, settings.SFXVol, kVolumeFadeSeconds);
    game.SetVoiceOversEnabled(settings.VOEnable);
    // The cast turns a negative playlist into a very large number, so one comparison rejects both
    // ends of the range. An unknown playlist leaves the selected track as it is.
    if (const auto playlist = static_cast<size_t>(settings.PListId); playlist < kMusicTrackOfPlaylist.size())
        game.SetSelectedMusicTrack(kMusicTrackOfPlaylist[playlist]);
}

// Reads back what ApplySoundSettings pushed, except the playlist: PListId stays as the profile
// holds it.
void CollectSoundSettings(PlayerProfile::SettingsData& settings, const ProfileGameHooks& game)
{
    settings.MasterVol = game.GetGroupVolume(sound_group::kMaster);
    settings.MusicVol = game.GetGroupVolume(sound_group::kMusic);
    settings.EngVol = game.GetGroupVolume(sound_group::kPlayerEngine);
    settings.SFXVol = game.GetGroupVolume(sound_group::kEffects);
    settings.VOEnable = game.AreVoiceOversEnabled();
}

}  // namespace

// Before the first SelectSlot the current slot is -1, so this gives the device slot's defaults,
// reset again at each call.
PlayerProfile& GetCurrentProfile()
{
    ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
    return saves.GetProfile(saves.GetCurrentSlot());
}

ProfileSaveManager::ProfileSaveManager()
{
    for (Slot& slot : m_slots)
        slot.profile.Reset(false);
}

ProfileSaveManager::Slot& ProfileSaveManager::GetSlot(int32_t slot)
{
    return m_slots[GetSlotIndex(slot)];
}

PlayerProfile& ProfileSaveManager::GetProfile(int32_t slot)
{
    Slot& state = GetSlot(slot);
    // Changes made through the returned reference are lost at the next call while the slot is not
    // loaded. Once Load has run, the same object is returned untouched.
    if (!state.loaded)
        state.profile.Reset(true);
    return state.profile;
}

void ProfileSaveManager::SelectSlot(int32_t slot)
{
    m_currentSlot = slot;
    // Load comes first because GetProfile would otherwise reset the slot. The sync then completes
    // the profile before the first file is written, so that file already holds the completed
    // state. If Load left the slot write-protected, the Save below does nothing.
    const bool loaded = Load(slot);
    PlayerProfile& profile = GetProfile(slot);
    profile.SyncWithGameData();
    if (!loaded)
        Save(profile, slot, true);
}

void ProfileSaveManager::MarkSlotUnloaded(int32_t slot)
{
    // Until the next Load, GetProfile yields defaults for this slot and Save refuses it, so those
    // defaults cannot replace the file.
    GetSlot(slot).loaded = false;
}

bool ProfileSaveManager::Load(int32_t slot)
{
    Slot& state = GetSlot(slot);
    if (state.loaded)
        return true;
    // Set before the file is touched, so that a missing or damaged file also leaves the slot
    // loaded. Without this, GetProfile would reset the new game at every call and Save would
    // refuse to write it. Protection is cleared here too, and each attempt decides it afresh.
    state.loaded = true;
    state.writeProtected = false;

    const std::string path = GetSaveFilePath(slot);
    if (IOManager::IsMissing(path))
    {
        // The defaults must reach the sound and the controls before the first save, since Save
        // copies the live values back into the profile.
        ApplySettings(state.profile);
        return false;
    }

    SaveFile file;
    if (const std::optional<SaveFile::Problem> problem = file.Read(path))
    {
        if (problem->kind == SaveFile::Problem::Kind::Unreadable)
        {
            // Not damage: the bytes may be whole, and the player may put the permissions right.
            LogError("%s: cannot be read: %s; it is left as it is and progress will not be saved", path.c_str(),
                     problem->reason.c_str());
            TellPlayer("Your saved progress in " + path + " cannot be read (" + problem->reason +
                       "). It has been left as it is, and nothing will be saved until the game can read it.");
            state.writeProtected = true;
        }
        else
        {
            // A successful rename frees the path, and SelectSlot then writes a new file there. If
            // the rename fails, the protection keeps the damaged file from being overwritten.
            state.writeProtected = !SetAside(path, problem->reason);
        }
        return false;
    }

    // Created before any section is read, because its count is asked for once the profile and the
    // managers have read theirs.
    const JsonTypeMismatches mismatches;
    // The events travel beside the JSON document, not in it. They have to be in place before
    // ApplySettings, which rebuilds the event indexes.
    state.profile.career.events = std::move(file.events);
    state.profile.ReadSections(file.document);
    ReadManagerSections(file.document);
    ApplySettings(state.profile);

    // The next save rewrites the file in this version's form and drops what did not read.
    if (file.version > PlayerProfile::kVersion)
        state.writeProtected =
            !KeepCopy(path, "was written by a newer version of the game (" + std::to_string(file.version) + ")");
    else if (mismatches.Count() > 0)
        state.writeProtected = !KeepCopy(path, "holds " + std::to_string(mismatches.Count()) +
                                                   " values of a type this version cannot read");
    // Also true when no copy could be kept: the progress is in use, but the slot stays
    // write-protected for this session or until it is loaded again.
    return true;
}

bool ProfileSaveManager::Save(PlayerProfile& profile, int32_t slot, bool loginAllowed)
{
    COnlineManager& online = COnlineManager::GetInstance();
    // Takes effect even when the save is refused below.
    online.setLoginAllowed(loginAllowed);
    // m_saving turns away a save that is started from inside this one, for instance while a
    // manager writes its section.
    if (const Slot& state = GetSlot(slot); !state.loaded || state.writeProtected || m_saving)
        return false;
    if (const std::optional<std::string> problem = HoldSaveLock())
    {
        ReportSaveFailure(GetSaveFilePath(slot), *problem);
        return false;
    }
    m_saving = true;

    // Must run before the document is built: it stamps the current version, which is copied into
    // the file next, and refreshes the settings and totals that WriteSections stores.
    CollectSettings(profile);
    SaveFile file;
    file.version = profile.version;
    file.events = profile.career.events;
    file.document[kSecondChecksumKey] = 0u;
    file.document[kTimestampKey] = online.getServerTime();
    profile.WriteSections(file.document);
    WriteManagerSections(file.document);
    const bool written = file.Write(GetSaveFilePath(slot));
    // A success ends a run of failures, so the next failure is shown to the player again.
    if (written)
        m_lastSaveFailed = false;
    else
        ReportSaveFailure(GetSaveFilePath(slot), std::strerror(errno));

    m_saving = false;
    return written;
}

void ProfileSaveManager::ReportSaveFailure(const std::string& path, const std::string& reason)
{
    LogError("%s: progress not saved: %s", path.c_str(), reason.c_str());
    // The exchange sets the flag and yields its old value. With three failures in a row, all three
    // are logged but only the first opens an alert.
    if (std::exchange(m_lastSaveFailed, true))
        return;
    TellPlayer("Your progress could not be saved to " + path + " (" + reason +
               "). The game will try again at every save point.");
}

bool ProfileSaveManager::SaveCurrentProfile(bool loginAllowed)
{
    // Cleared first, so that a pending countdown does not cause a second save shortly after this
    // one.
    m_saveCountdownMs.reset();
    return Save(GetProfile(m_currentSlot), m_currentSlot, loginAllowed);
}

void ProfileSaveManager::Update(int32_t dtMs)
{
    // With a delay of 500 ms and steps of 200 ms the countdown goes 300, 100, -100, and the third
    // call saves. SaveCurrentProfile clears the countdown, so it fires once. Scheduling again
    // before then restarts the wait.
    if (m_saveCountdownMs && (*m_saveCountdownMs -= dtMs) <= 0)
        SaveCurrentProfile();
}

void ProfileSaveManager::ResetCurrentProfile()
{
    ResetManagers();
    PlayerProfile& profile = GetProfile(m_currentSlot);
    profile.Reset(true);
    profile.SyncWithGameData();
    // Has to come before the save. Saving collects the live volumes and controls, so without this
    // step the old game's settings would flow back into the reset profile.
    ApplySettings(profile);
    SaveCurrentProfile();
}

void ProfileSaveManager::ApplySettings(PlayerProfile& profile)
{
    // Skipped while the sound is not ready; the profile then keeps the values for a later call.
    if (ProfileGameHooks& game = ProfileGameHooks::Get(); game.IsSoundReady())
        ApplySoundSettings(profile.settings, game);

    // CollectSettings reads the same labels back with ReadDouble and ReadInt, so the types written
    // here must match.
    DataBase& controls = DataBase::GetInstance();
    controls.WriteToDB<double>(eDBLabel::Sensitivity, profile.settings.CtrlSensy);
    controls.WriteToDB<int>(eDBLabel::ControlMethod, profile.settings.CtrlSteer);
    controls.WriteToDB<int>(eDBLabel::ThrottleMethod, profile.settings.CtrlThrtl);

    // The indexes are derived from the events, which Load and ResetCurrentProfile have just
    // replaced.
    profile.RebuildTimeLimitedEventIndex();
    profile.RebuildEventIndex();
}

void ProfileSaveManager::CollectSettings(PlayerProfile& profile)
{
    profile.version = PlayerProfile::kVersion;

    const ProfileGameHooks& game = ProfileGameHooks::Get();
    // While the sound is not ready the stored volumes stay. The default hooks, for example, answer
    // 0 for every group, and collecting that would save a muted game.
    if (game.IsSoundReady())
        CollectSoundSettings(profile.settings, game);

    const DataBase& controls = DataBase::GetInstance();
    profile.settings.CtrlSensy = static_cast<float>(controls.ReadDouble(eDBLabel::Sensitivity));
    profile.settings.CtrlSteer = controls.ReadInt(eDBLabel::ControlMethod);
    profile.settings.CtrlThrtl = controls.ReadInt(eDBLabel::ThrottleMethod);

    // Without game data the total from the last save is kept instead of being replaced by 0.
    if (GameDataManager::HasInstance())
        profile.stats.TotalStars = static_cast<uint32_t>(GameDataManager::GetInstance().GetTotalEarnedStars());
    profile.stats.TotalCarsOwned = static_cast<uint32_t>(profile.GetOwnedCarCount());
    profile.online.SessTime = static_cast<int32_t>(game.GetElapsedTimeMs());
}

std::string ProfileSaveManager::GetSaveFilePath(int32_t slot)
{
    return GetDocumentFilePath(SlotFileNames[GetSlotIndex(slot)]);
}

ProfileSaveManager::SaveSummary ProfileSaveManager::ReadSaveSummary(int32_t slot)
{
    SaveFile file;
    // The result is ignored on purpose: whatever was not read leaves the defaults in the summary.
    file.Read(GetSaveFilePath(slot));

    // The sections are read into local objects, so neither slot nor any manager changes. Stars and
    // cars come from the stored totals, which CollectSettings refreshes at each save, and need no
    // game data.
    PlayerProfile::CareerData career;
    PlayerProfile::StatsData stats;
    PlayerProfile::ReadCareerSection(career, json::Member(file.document, PlayerProfile::kCareerSectionKey));
    PlayerProfile::ReadStatsSection(stats, json::Member(file.document, PlayerProfile::kStatsSectionKey));
    PlayerProfile::OnlineData online;
    PlayerProfile::ReadOnlineDataSection(online, json::Member(file.document, PlayerProfile::kOnlineSectionKey));
    return {.version = file.version,
            .checkValue = file.checkValue,
            .timestamp = json::AsUInt(json::Member(file.document, kTimestampKey)),
            .saveSent = online.SaveSent,
            .totalStars = stats.TotalStars,
            .cash = career.Cash,
            .coins = career.Coins,
            .carsOwned = stats.TotalCarsOwned,
            .xp = career.XP,
            .level = career.Lvl};
}
