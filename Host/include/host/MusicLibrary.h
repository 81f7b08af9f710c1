#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The user's own music: WAV files in the music directory, laid out as `Artist/Album/Title.wav`, and `.m3u` playlists.
namespace host
{

struct Song
{
    uint64_t persistentId = 0;
    std::string path;
    std::string title;
    std::string artist;  ///< empty when the file lies in no folder
    std::string album;   ///< empty when it lies directly in the artist's
};

struct SongCollection
{
    std::string name;
    std::vector<Song> songs;
};

enum class MusicQuery
{
    Playlists,
    Artists,
    Albums,
    Songs,  ///< a collection for each song
};

/// Reads the directory anew; sorted by name. Safe on any thread.
std::vector<SongCollection> QueryMusicLibrary(MusicQuery query);

/// The whole library, by path.
std::vector<Song> AllSongs();

/// Changes when a file of the library comes, goes or is written. Reads the directory anew.
uint64_t MusicLibraryStamp();

}  // namespace host
