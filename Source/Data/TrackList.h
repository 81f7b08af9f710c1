#pragma once

#include "App/Text/Language.h"
#include "Data/Templates.h"

#include <optional>
#include <string>
#include <vector>

using TrackList = std::vector<CTemplateTrack>;

/// The game's tracks: in file order until SortTracks(), and from then on addressed by index.
TrackList& GetTrackList();
void LoadTrackRecord(CBinaryStream& stream);
void DestroyTrackList(TrackList& tracks);
void SortTracks(TrackList& tracks);

int GetTrackCount(const TrackList& tracks);
/// An index outside the list answers as the first track.
int GetTrackIdAt(const TrackList& tracks, int index);
std::vector<int> GetTrackIds(const TrackList& tracks);
/// -1 for an unknown id.
int FindTrackIndex(const TrackList& tracks, int id);
/// The first track for an unknown id.
const CTemplateTrack& FindTrack(const TrackList& tracks, int id);

/// In the current language unless another is given. Empty for a negative id.
std::string GetTrackDisplayName(const TrackList& tracks, int id, std::optional<Language> language = std::nullopt);
/// Empty for a negative id.
std::string GetTrackLogo(const TrackList& tracks, int id);
/// The base name of the track's files.
std::string GetTrackKey(const TrackList& tracks, int id);

/// `trackIndex` is that of the race that is set up.
std::string GetCurrentTrackMusic(int trackIndex);
/// The track's own voice-over for the race intro.
std::string GetCurrentTrackSecondString(int trackIndex);

/// The tracks that count towards the all-tracks achievements.
int CountFlaggedTracks(const TrackList& tracks);
