// The achievements list of the currency bar's movie.

#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Online/CSocialManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"

namespace
{

// Answers the movie's request for the achievements list with an object whose arrAchvs array holds
// one script object per entry. GetAchievementsListData creates the array and picks the source: the
// current profile through LocalAchievementList, or the requested online profile through
// AddViewedAchievements. Both walk the ids in ascending order and expand ids 3 and 4 into one
// entry per held track or championship. Only the local walk carries state: the first missing track
// and championship, found while ids 3 and 4 are handled, are written into the summaries added from
// then on.
constexpr int kAllTracksAchievement = 3;         // held per track
constexpr int kAllChampionshipsAchievement = 4;  // held per championship
constexpr size_t kTrackFlag = PlayerProfile::TrackAchievementEarned;
constexpr size_t kChampionshipFlag = 0;

/// Builds the entries of the local player, in achievement order, remembering the first track and championship
/// still to be won for the summaries that follow them.
class LocalAchievementList
{
public:
    LocalAchievementList(swfplayer::Player& player, swfplayer::ASArray& list) : m_player(player), m_list(list) {}

    void AddAll()
    {
        // The order of ids matters. Ids 0 to 2 are added while both missing ids are still -1, id 3
        // finds the missing track and id 4 the missing championship, so any summary from id 5 on
        // carries both.
        for (int id = 0; id < static_cast<int>(PlayerProfile::kAchievementCount); ++id)
        {
            if (id == kAllTracksAchievement)
                AddTracks();
            else if (id == kAllChampionshipsAchievement)
                AddChampionships();
            else
                AddSummary(id);
        }
    }

private:
    // Adds an unlocked entry for each held track, then one summary if a counted track is not held.
    // If the counted tracks are 7, 9 and 12 and only 9 is held, the list gets an entry for 9 and
    // then a summary whose cheatTrackID is 7.
    void AddTracks()
    {
        const TrackList& tracks = GetTrackList();
        bool allHeld = true;
        for (int index = 0; index < GetTrackCount(tracks); ++index)
        {
            const int trackId = GetTrackIdAt(tracks, index);
            // A track with 0 here gets no entry and does not stop the rest from counting as
            // complete.
            if (FindTrack(tracks, trackId).m_value23 == 0)
                continue;
            if (m_profile.HasTrackAchievement(trackId, kTrackFlag))
            {
                Add(New()
                        .Set("nType", kAllTracksAchievement)
                        .Set("bUnlocked", true)
                        .Set("nTrackID", trackId)
                        .Set("cheatTrackID", trackId));
                continue;
            }
            // Later misses do not replace the first one, so the hint follows the order of the
            // track list.
            if (m_missingTrack == -1)
                m_missingTrack = trackId;
            allHeld = false;
        }
        // This only decides whether a summary appears; its bUnlocked value comes from the
        // profile's own flag for id 3, not from allHeld.
        if (!allHeld)
            AddSummary(kAllTracksAchievement);
    }

    void AddChampionships()
    {
        const GameDataManager& data = GameDataManager::GetInstance();
        if (data.GetChampionshipCount() < 1)
            return;
        bool allHeld = true;
        // Championships are fetched by an index that starts at 1, so the bound is inclusive: three
        // championships are read with 1, 2 and 3.
        for (int order = 1; order <= data.GetChampionshipCount(); ++order)
        {
            const int championshipId = data.GetChampionshipByIndex(order).m_id;
            if (m_profile.HasChampionshipAchievement(championshipId, kChampionshipFlag))
            {
                Add(New()
                        .Set("nType", kAllChampionshipsAchievement)
                        .Set("bUnlocked", true)
                        .Set("nChampID", championshipId)
                        .Set("cheatChampID", championshipId));
                continue;
            }
            if (m_missingChampionship == -1)
                m_missingChampionship = championshipId;
            allHeld = false;
        }
        if (!allHeld)
            AddSummary(kAllChampionshipsAchievement);
    }

    // Writes both hints in every summary, as -1 while the matching walk has not run or has found
    // nothing missing. The id indexes the profile's achievements directly, so it must lie from 0
    // to kAchievementCount - 1.
    void AddSummary(int id)
    {
        Add(New()
                .Set("nType", id)
                .Set("bUnlocked", m_profile.achievements[static_cast<size_t>(id)])
                .Set("cheatTrackID", m_missingTrack)
                .Set("cheatChampID", m_missingChampionship));
    }

    ScriptObject New() const { return ScriptObject(m_player); }
    void Add(const ScriptObject& entry) { m_list.push(entry.Get()); }

    swfplayer::Player& m_player;
    swfplayer::ASArray& m_list;
    // Bound once at construction, which suits an object that lives for a single AddAll call.
    const PlayerProfile& m_profile = GetCurrentProfile();
    int m_missingTrack = -1;
    int m_missingChampionship = -1;
};

/// The entries of another player, from their online profile: only what they hold of the per-track and
/// per-championship achievements, and no hint of what is still to be won.
void AddViewedAchievements(swfplayer::Player& player, swfplayer::ASArray& list, const CPlayerProfileOnline& viewed)
{
    const TrackList& tracks = GetTrackList();
    const GameDataManager& data = GameDataManager::GetInstance();
    for (int id = 0; id < static_cast<int>(PlayerProfile::kAchievementCount); ++id)
    {
        if (id == kAllTracksAchievement)
        {
            // Unlike the local walk, this asks about every track in the list without the m_value23
            // test, and a track that is not held adds nothing, not even a summary at the end.
            for (int index = 0; index < GetTrackCount(tracks); ++index)
            {
                const int trackId = GetTrackIdAt(tracks, index);
                if (viewed.getMultipleAchievement(trackId, 0))
                    list.push(
                        ScriptObject(player).Set("nType", id).Set("bUnlocked", true).Set("nTrackID", trackId).Get());
            }
        }
        else if (id == kAllChampionshipsAchievement)
        {
            for (int order = 1; order <= data.GetChampionshipCount(); ++order)
            {
                const int championshipId = data.GetChampionshipByIndex(order).m_id;
                if (viewed.getMultipleAchievement(championshipId, 0))
                    list.push(ScriptObject(player)
                                  .Set("nType", id)
                                  .Set("bUnlocked", true)
                                  .Set("nChampID", championshipId)
                                  .Get());
            }
        }
        else
        {
            list.push(ScriptObject(player).Set("nType", id).Set("bUnlocked", viewed.getSingleAchievement(id)).Get());
        }
    }
}

}  // namespace

namespace freemium
{

void GetAchievementsListData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = call.getPlayer();
    // The array and its entries are created in this player, so without one the result is left
    // untouched.
    if (!player)
        return;
    auto* list = new swfplayer::ASArray(player);
    if (IsOwnProfileViewed())
    {
        LocalAchievementList(*player, *list).AddAll();
    }
    else
    {
        // Until the other player's profile has arrived, the list stays empty.
        const CSocialManager* social = CSocialManager::FindInstance();
        // The shared pointer is held for the whole branch, so the profile stays alive while its
        // entries are read.
        if (const std::shared_ptr<const CPlayerProfileOnline> viewed = social ? social->getRequestedProfile() : nullptr)
            AddViewedAchievements(*player, *list, *viewed);
    }
    call.result->setObject(ScriptObject(*player).Set("arrAchvs", list).Get());
}

}  // namespace freemium
