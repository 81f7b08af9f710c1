#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

/// A player's profile as the online services keep it: the document of the storage service, read through getters
/// that never fail and that give the game's defaults. Game thread only.
class CPlayerProfileOnline
{
public:
    /// The best lap of a track that has not been driven, in milliseconds.
    static constexpr uint32_t kNoLapTime = 6000000;
    static constexpr uint32_t kDefaultRating = 1300;
    static constexpr uint32_t kDefaultRatingGroup = 10;

    // The document

    /// A copy of the value becomes the document.
    void setDocument(const Json::Value& value);
    /// Each member of the object replaces the document's member of that name.
    void mergeDocument(const Json::Value& object);
    /// Adds each member of the object, as a signed number, to the member of the track in the document's member of
    /// that name. Nothing for a track below 1.
    void addTrackValues(const Json::Value& object, int32_t track);
    Json::Value& getDocument() { return m_document; }
    const Json::Value& getDocument() const { return m_document; }
    /// Removes every member, so that the getters give a new player's defaults again; the profile stays loaded.
    void clearDocument();
    bool isLoaded() const { return m_loaded; }
    void setId(const std::string& id) { m_id = id; }
    std::string getId() const { return m_id; }
    void setInFriendList(bool in) { m_inFriendList = in; }
    bool isInFriendList() const { return m_inFriendList; }

    // Getters; a profile without document gives the defaults of a new player.

    std::string getDisplayName() const;
    std::string getCredential() const;
    std::string getLanguage() const;
    uint32_t getLevel() const;
    uint32_t getXp() const;
    uint32_t getRating() const;
    uint32_t getRatingGroup() const;
    uint32_t getStars() const;
    uint32_t getCash() const;
    uint32_t getCoins() const;
    bool hasSpentMoney() const;
    int32_t getCurrentCarId() const;
    bool isCurrentCarRacemod() const;
    int32_t getCurrentCarUpgrade(int32_t index) const;
    /// The track -1 sums all tracks.
    uint32_t getGoldMedals(int32_t track) const;
    uint32_t getSilverMedals(int32_t track) const;
    uint32_t getBronzeMedals(int32_t track) const;
    /// In milliseconds; `kNoLapTime` for none.
    uint32_t getBestLap(int32_t trackId) const;
    bool hasBestLap(int32_t trackId) const { return getBestLap(trackId) != kNoLapTime; }
    /// The account's linked credentials; null when there are none.
    const Json::Value& getLinkedCredentialList() const;
    std::string getClanId() const;
    /// -1 for none.
    int32_t getFavoriteCarId() const;
    int32_t getFavoriteTrackId() const;
    int32_t getFavoriteRaceType() const;
    int32_t getTimeRaced() const;
    int32_t getDistanceRaced() const;
    int32_t getCoinsEarned() const;
    int32_t getCashEarned() const;
    int32_t getTopSpeed() const;
    int32_t getAverageSpeed() const;
    int32_t getCompletedEventsCount() const;
    int32_t getOwnedCarsCount() const;
    int32_t getRacesCompletedTotal() const;
    int32_t getSpGoldMedals() const;
    int32_t getSpSilverMedals() const;
    int32_t getSpBronzeMedals() const;
    bool isBannedFromSocial() const;
    bool isBannedFromGame() const;
    /// The player holds the achievement.
    bool getSingleAchievement(int32_t achievementId) const;
    /// The player holds the achievement of that level on the track or championship, by id.
    bool getMultipleAchievement(int32_t track, int32_t level) const;

    // Checks

    /// Every basic member is there with its type; otherwise the local player's profile is completed.
    bool isComplete() const;
    /// The name, the level or the experience is missing; such a friend is not listed.
    bool isMissingBasics() const;
    /// Highest rating first; a profile without document counts 1300.
    static bool lessByRating(const CPlayerProfileOnline& a, const CPlayerProfileOnline& b);

    /// Fills every basic member that the local player's document lacks from the player profile, makes the stored
    /// profile private and sends the additions to the storage service. The player profile's local copy of the
    /// online profile becomes the additions. A null document adds nothing.
    static void buildFromLocalPlayer(int32_t credentialType, const std::string& displayName, Json::Value& document);

private:
    const Json::Value& member(const char* name) const;
    uint32_t readTrackMedals(const char* name, int32_t track) const;

    bool m_loaded = false;
    bool m_inFriendList = false;
    std::string m_id;
    Json::Value m_document;  ///< null: no document
};
