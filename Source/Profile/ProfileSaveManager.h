#pragma once

#include "App/Core/LazySingleton.h"
#include "Profile/PlayerProfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// Owns the player's profile in two slots, and their save files. Game thread only.
class ProfileSaveManager : public LazySingleton<ProfileSaveManager>
{
public:
    static constexpr int32_t kDeviceSlot = 0;
    static constexpr int32_t kOnlineSlot = 1;  ///< A downloaded copy that the player may take over
    static constexpr std::array<const char*, 2> SlotFileNames = {"profile1.sav", "profile_online.sav"};

    /// What the player is shown when choosing between two saves.
    struct SaveSummary
    {
        uint32_t version = 0;
        uint32_t checkValue = 0;
        uint32_t timestamp = 0;  ///< Server time
        uint32_t saveSent = 0;   ///< Server time of the last upload of the save to the online storage
        uint32_t totalStars = 0;
        uint32_t cash = 0;
        uint32_t coins = 0;
        uint32_t carsOwned = 0;
        uint32_t xp = 0;
        uint32_t level = 0;
    };

    ProfileSaveManager();

    /// A slot that is not loaded yields fresh defaults at every call. -1 counts as the device's slot.
    PlayerProfile& GetProfile(int32_t slot);
    /// -1 before the first selection.
    int32_t GetCurrentSlot() const { return m_currentSlot; }

    /// Makes the slot current, loads it and completes it against the game data, which must have been loaded. When the
    /// file is missing or unusable a new one is written.
    void SelectSlot(int32_t slot);
    /// Makes the next selection read the file again.
    void MarkSlotUnloaded(int32_t slot);
    /// Reads the slot's file into its profile and the managers. A damaged file is renamed, not lost; one that cannot be
    /// opened is left alone and never written over; one that reads but not whole is copied before it is written over.
    bool Load(int32_t slot);

    /// False when nothing was written; the earlier file is then intact. A slot that is not loaded is never written, nor
    /// one while another game holds the home. The player is told when a save fails; each later save tries again.
    bool Save(PlayerProfile& profile, int32_t slot, bool loginAllowed);
    /// Saves now, in place of a scheduled save.
    bool SaveCurrentProfile(bool loginAllowed = true);
    void ScheduleSave(int32_t delayMs) { m_saveCountdownMs = delayMs; }
    void Update(int32_t dtMs);

    /// Starts a new game.
    void ResetCurrentProfile();

    /// Pushes the settings to the sound and the controls.
    static void ApplySettings(PlayerProfile& profile);
    /// Copies the live settings and totals back into the profile.
    static void CollectSettings(PlayerProfile& profile);

    static std::string GetSaveFilePath(int32_t slot);
    /// Reads a slot's file without touching its profile. What cannot be read is 0.
    static SaveSummary ReadSaveSummary(int32_t slot);
    static uint32_t ReadSaveTimestamp(int32_t slot) { return ReadSaveSummary(slot).timestamp; }

private:
    struct Slot
    {
        PlayerProfile profile;
        bool loaded = false;
        bool writeProtected = false;  ///< An unusable file is in the way and could not be renamed
    };

    Slot& GetSlot(int32_t slot);
    /// Logs every failure; the player is told at the first of a run of them.
    void ReportSaveFailure(const std::string& path, const std::string& reason);

    std::array<Slot, SlotFileNames.size()> m_slots;
    int32_t m_currentSlot = -1;
    bool m_saving = false;
    bool m_lastSaveFailed = false;
    std::optional<int32_t> m_saveCountdownMs;
};

/// The profile of the current slot.
PlayerProfile& GetCurrentProfile();
