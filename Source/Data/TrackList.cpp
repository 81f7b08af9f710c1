/*
 * Holds the tracks in one list made on first use, and answers questions about them by index or by
 * id. LoadTrackRecord adds records to that list, and SortTracks then puts them in their final
 * order; an index taken before the sort may name another track after it. Lookups by id first
 * become an index and then share the fallback of TrackAt.
 */
#include "Data/TrackList.h"

#include "App/Text/StringManager.h"
#include "Data/KeyedList.h"

namespace
{

const CTemplateTrack& TrackAt(const TrackList& tracks, int index)
{
    return OrEmpty(ElementOrFirst(tracks, index));
}

}  // namespace

TrackList& GetTrackList()
{
    static TrackList tracks;
    return tracks;
}

void LoadTrackRecord(CBinaryStream& stream)
{
    AppendReplacing(GetTrackList(), ReadRecord<CTemplateTrack>(stream), &CTemplateTrack::m_id);
}

void DestroyTrackList(TrackList& tracks)
{
    // Assigning a new list destroys the records, so references from FindTrack must not be kept
    // beyond this call.
    tracks = TrackList();
}

void SortTracks(TrackList& tracks)
{
    // Being stable, the sort leaves tracks with equal keys in the order in which they were loaded.
    std::ranges::stable_sort(tracks, {}, &CTemplateTrack::m_sortKey);
}

int GetTrackCount(const TrackList& tracks)
{
    return static_cast<int>(tracks.size());
}

int GetTrackIdAt(const TrackList& tracks, int index)
{
    return TrackAt(tracks, index).m_id;
}

std::vector<int> GetTrackIds(const TrackList& tracks)
{
    std::vector<int> ids;
    for (const CTemplateTrack& track : tracks)
        ids.push_back(track.m_id);
    return ids;
}

int FindTrackIndex(const TrackList& tracks, int id)
{
    return IndexBy(tracks, &CTemplateTrack::m_id, id);
}

const CTemplateTrack& FindTrack(const TrackList& tracks, int id)
{
    // An unknown id gives index -1, which lies outside the list and so ends at the first track.
    return TrackAt(tracks, FindTrackIndex(tracks, id));
}

std::string GetTrackDisplayName(const TrackList& tracks, int id, std::optional<Language> language)
{
    // Tested first, because FindTrack would answer a negative id with the first track and so with
    // its name.
    if (id < 0)
        return {};
    StringManager& strings = StringManager::GetInstance();
    const char* name =
        strings.GetTextByIndexInLanguage(FindTrack(tracks, id).m_nameTextId, language.value_or(strings.GetLanguage()));
    // A std::string must not be built from a null pointer, so a missing text becomes empty.
    return name ? name : "";
}

std::string GetTrackLogo(const TrackList& tracks, int id)
{
    return id < 0 ? std::string() : FindTrack(tracks, id).m_logo;
}

std::string GetTrackKey(const TrackList& tracks, int id)
{
    return FindTrack(tracks, id).m_key;
}

std::string GetCurrentTrackMusic(int trackIndex)
{
    return TrackAt(GetTrackList(), trackIndex).m_music;
}

std::string GetCurrentTrackSecondString(int trackIndex)
{
    return TrackAt(GetTrackList(), trackIndex).m_introVoiceOver;
}

int CountFlaggedTracks(const TrackList& tracks)
{
    return static_cast<int>(
        std::ranges::count_if(tracks, [](const CTemplateTrack& track) { return track.m_value23 != 0; }));
}
