/*
 * Builds a music library from the files below the music directory, with no index kept between
 * calls. Each query walks the folders again, takes artist and album from the folder names, and
 * groups the songs as asked. Playlists are matched against the songs found in the same query.
 * MusicLibraryStamp lets a caller notice that the files have changed without building the songs.
 */
#include "host/MusicLibrary.h"

#include "host/Directories.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <strings.h>

namespace host
{
namespace
{

namespace fs = std::filesystem;

/// Plain files only: a folder with a song's name holds no song, and reading a pipe or a device could wait for ever.
std::vector<fs::path> FindFiles(const fs::path& root, const char* extension)
{
    std::vector<fs::path> files;
    std::error_code error;
    // A missing root gives no files, and an error on the way ends the walk with those found so
    // far; neither throws.
    for (fs::recursive_directory_iterator entry(root, error), end; entry != end; entry.increment(error))
    {
        if (strcasecmp(entry->path().extension().c_str(), extension) == 0 && entry->is_regular_file(error))
            files.push_back(entry->path());
    }
    // Directory order is unspecified; sorting gives the songs an order that is the same each time.
    std::ranges::sort(files);
    return files;
}

// For Ann/Blue/One.wav below the root, the artist is Ann, the album Blue and the title One.
// Ann/One.wav has no album, and a file directly in the root has neither. The id comes from the
// path, so it changes when the file is moved.
Song Describe(const fs::path& root, const fs::path& file)
{
    const fs::path folders = file.lexically_relative(root).parent_path();
    Song song;
    song.persistentId = fs::hash_value(file);
    song.path = file;
    song.title = file.stem();
    if (!folders.empty())
        song.artist = *folders.begin();
    if (folders.has_parent_path())
        song.album = folders.filename();
    return song;
}

/// Lines that name no song of the library, such as comments, are passed over.
SongCollection ReadPlaylist(const fs::path& file, const std::vector<Song>& library)
{
    SongCollection playlist{file.stem(), {}};
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);)
    {
        std::erase(line, '\r');
        if (line.starts_with(kByteOrderMark))  // some editors begin a UTF-8 file with one
            line.erase(0, kByteOrderMark.size());
        // A line is taken relative to the playlist's own folder: ../Ann/One.wav in Music/Lists
        // becomes Music/Ann/One.wav. The match is exact, including case. Songs keep the playlist's
        // order and may repeat.
        const auto song =
            std::ranges::find(library, (file.parent_path() / line).lexically_normal().string(), &Song::path);
        if (song != library.end())
            playlist.songs.push_back(*song);
    }
    return playlist;
}

// The map orders the groups by name, and the songs within one keep the library's order. Songs with
// an empty field are left out.
std::vector<SongCollection> GroupBy(const std::vector<Song>& library, std::string Song::*field)
{
    std::map<std::string, std::vector<Song>> groups;
    for (const Song& song : library)
    {
        if (!(song.*field).empty())
            groups[song.*field].push_back(song);
    }
    std::vector<SongCollection> collections;
    for (auto& [name, songs] : groups)
        collections.push_back({name, std::move(songs)});
    return collections;
}

}  // namespace

std::vector<Song> AllSongs()
{
    const fs::path root = GetDirectory(Directory::Music);
    std::vector<Song> songs;
    for (const fs::path& file : FindFiles(root, ".wav"))
        songs.push_back(Describe(root, file));
    return songs;
}

uint64_t MusicLibraryStamp()
{
    uint64_t stamp = 0;
    std::error_code unreadable;
    for (const char* extension : {".wav", ".m3u"})
    {
        // Adding makes the result independent of the order of the files, and unsigned overflow
        // merely wraps. A new, removed or rewritten file alters the sum, barring a chance
        // collision.
        for (const fs::path& file : FindFiles(GetDirectory(Directory::Music), extension))
            stamp += fs::hash_value(file) ^ fs::last_write_time(file, unreadable).time_since_epoch().count();
    }
    return stamp;
}

std::vector<SongCollection> QueryMusicLibrary(MusicQuery query)
{
    const std::vector<Song> library = AllSongs();
    std::vector<SongCollection> collections;
    switch (query)
    {
    case MusicQuery::Artists: return GroupBy(library, &Song::artist);
    case MusicQuery::Albums: return GroupBy(library, &Song::album);
    case MusicQuery::Playlists:
        for (const fs::path& file : FindFiles(GetDirectory(Directory::Music), ".m3u"))
            collections.push_back(ReadPlaylist(file, library));
        break;
    case MusicQuery::Songs:
        for (const Song& song : library)
            collections.push_back({song.title, {song}});
        break;
    }
    // The grouped queries have returned already, ordered by their map. Being stable, this sort
    // leaves songs of equal title in path order.
    std::ranges::stable_sort(collections, {}, &SongCollection::name);
    return collections;
}

}  // namespace host
