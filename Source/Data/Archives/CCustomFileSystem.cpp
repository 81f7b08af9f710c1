/*
 * Mounts game archives and looks names up in them before falling back on the engine's file system.
 * Opening tries the scene cache, the paks, the scrambled zips and then the base class. Mounting
 * goes through the same openFile(), so an archive may itself lie inside a mounted one. Look-ups
 * share the readers' lock, while mounting and removal take it alone; a second mutex guards the
 * cache and is taken inside the first when a scene file is added.
 */
#include "Data/Archives/CCustomFileSystem.h"

#include "App/Core/Log.h"

using boost::intrusive_ptr;
using ombrel::io::IReadFile;
using ombrel::io::SArchiveNaming;

namespace
{

constexpr std::string_view kSceneFileExtension = ".bdae";
// The same rule as addArchive()'s defaults, so a key made here matches the entry names of archives
// mounted with them.
constexpr SArchiveNaming kSceneFileNaming = {.ignoreCase = true, .ignorePaths = true};

template <class Readers>
bool RemoveLast(Readers& readers, const std::string& name)
{
    const auto found = std::find_if(readers.rbegin(), readers.rend(),
                                    [&](const auto& reader) { return reader->getArchiveName() == name; });
    if (found == readers.rend())
        return false;
    // The base of a reverse iterator lies one past its element: for a match at index 2 it points
    // to index 3, so std::prev gives the one to erase.
    readers.erase(std::prev(found.base()));
    return true;
}

}  // namespace

bool CCustomFileSystem::addArchive(const std::string& name, bool ignoreCase, bool ignorePaths)
{
    if (!fileExists(name))
        return false;
    if (addScrambledZipArchive(name, ignoreCase, ignorePaths))
        return true;

    auto reader = ombrel::makeCounted<CCustomPakReader>(openFile(name), SArchiveNaming{ignoreCase, ignorePaths});
    if (!reader->isValid())
    {
        LogError("%s: not a whole game archive", name.c_str());
        return false;
    }
    // Taken only once the table has been read, so look-ups wait just for the push. openFile()
    // locks the same mutex and must not be called while this lock is held.
    const std::scoped_lock lock(m_readersMutex);
    m_pakReaders.push_back(std::move(reader));
    return true;
}

bool CCustomFileSystem::addScrambledZipArchive(const std::string& name, bool ignoreCase, bool ignorePaths)
{
    const auto file = openFile(name);
    if (!file || !CScrambledZipReader::isScrambledZipFile(*file))
        return false;

    auto reader = ombrel::makeCounted<CScrambledZipReader>(file, SArchiveNaming{ignoreCase, ignorePaths});
    const std::scoped_lock lock(m_readersMutex);
    m_scrambledReaders.push_back(std::move(reader));
    return true;
}

bool CCustomFileSystem::removeArchive(const std::string& name)
{
    {
        const std::scoped_lock lock(m_readersMutex);
        if (RemoveLast(m_pakReaders, name) || RemoveLast(m_scrambledReaders, name))
            return true;
    }
    return CDravoFileSystem::removeArchive(name);
}

intrusive_ptr<IReadFile> CCustomFileSystem::openFile(const std::string& name)
{
    if (auto file = openCachedSceneFile(name))
        return file;
    if (auto file = openFromArchives(name))
        return file;
    return CDravoFileSystem::openFile(name);
}

bool CCustomFileSystem::fileExists(const std::string& name) const
{
    {
        const auto holdsFile = [&](const auto& reader) { return reader->findFile(name) >= 0; };
        // Only the readers' tables are asked here; no entry is opened or inflated.
        const std::shared_lock lock(m_readersMutex);
        if (std::ranges::any_of(m_pakReaders, holdsFile) || std::ranges::any_of(m_scrambledReaders, holdsFile))
            return true;
    }
    return CDravoFileSystem::fileExists(name);
}

void CCustomFileSystem::ClearSceneFileCache()
{
    const std::scoped_lock lock(m_cacheMutex);
    m_sceneFileCache.clear();
}

intrusive_ptr<IReadFile> CCustomFileSystem::openFromArchives(const std::string& name)
{
    // Held while an entry is opened, so its reader cannot be removed meanwhile, yet other threads
    // may open files too.
    const std::shared_lock lock(m_readersMutex);
    for (const auto& reader : m_pakReaders)
    {
        if (auto file = reader->createAndOpenFile(name))
            return file;
    }
    for (const auto& reader : m_scrambledReaders)
    {
        if (auto file = reader->openFile(name))
        {
            if (name.find(kSceneFileExtension) != name.npos)
            {
                const std::scoped_lock cacheLock(m_cacheMutex);
                // The cache gets a clone so that the caller's reading does not move its position.
                // If another thread has added the entry first, that one stays.
                m_sceneFileCache.try_emplace(file->getFileName(), file->clone(false));
            }
            return file;
        }
    }
    return nullptr;
}

intrusive_ptr<IReadFile> CCustomFileSystem::openCachedSceneFile(const std::string& name)
{
    // A clone shares the bytes but has a position of its own.
    const std::scoped_lock lock(m_cacheMutex);
    const auto cached = m_sceneFileCache.find(kSceneFileNaming.makeKey(name));
    return cached == m_sceneFileCache.end() ? nullptr : cached->second->clone(false);
}
