/*
 * Maps clip names to pairs of library and clip index within an animation set. The constructor
 * resolves all names up front, so later lookups only search the names and index the resolved ids.
 * A dictionary with a parent keeps the parent's names and replaces only the ids of clips it
 * redefines.
 */
#include "ombrel/collada/animation/CAnimationDictionary.h"

#include "ombrel/Log.h"
#include "ombrel/collada/records/AnimationPackageRecords.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/Path.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

/// The index of an id in a table that is sorted by id, or -1.
template <class Record>
int findSorted(const Table<Record>& table, std::string_view id)
{
    // Binary search for the first id not less than the wanted one. With "idle", "run" and "walk",
    // "run" gives 1, while "jump" also stops at "run", fails the comparison and gives -1.
    const Record* found =
        std::partition_point(table.begin(), table.end(), [id](const Record& record) { return record.id.view() < id; });
    return found != table.end() && found->id == id ? static_cast<int>(found - table.begin()) : -1;
}

std::string getCanonicalName(const CColladaDatabase& database, const SLibraryAlias& alias)
{
    // An alias without a file name stands for the database's own file.
    if (alias.fileName.empty())
        return database.getFileName();
    // The ".." cancels the database's file name: "data/pack.bdae" and "walk.bdae" join to
    // "data/pack.bdae/../walk.bdae", meaning "data/walk.bdae".
    const std::string path = io::normalizePath(database.getFileName() + "/../" + alias.fileName.c_str());
    return CResFileManager::getInstance()->getFileSystem().getAbsolutePath(path);
}

}  // namespace

CAnimationDictionary::CAnimationDictionary(const CColladaDatabase& database, const SAnimationPackage& package,
                                           boost::intrusive_ptr<CAnimationSet> set, const SAnimationDictionary& record,
                                           const CAnimationDictionary* parent)
    : m_database(database), m_set(std::move(set)), m_name(record.id.view()),
      m_names(parent ? parent->m_names : record.clips)
{
    if (parent)
        m_ids = parent->m_ids;
    for (const SDictionaryClip& clip : record.clips)
    {
        // Ids are added in the order of m_names, so one index serves both. With a parent, a clip
        // whose name the parent lacks is skipped.
        if (!parent)
            m_ids.push_back(resolve(package, clip));
        else if (const int index = getClipIndex(clip.id.view()); index >= 0)
            m_ids[index] = resolve(package, clip);
    }
}

int CAnimationDictionary::getClipIndex(std::string_view name) const
{
    return findSorted(m_names, name);
}

const SAnimationClipID* CAnimationDictionary::getClipAt(int index) const
{
    return index >= 0 && index < std::ssize(m_ids) ? &m_ids[index] : nullptr;
}

SAnimationClipID CAnimationDictionary::resolve(const SAnimationPackage& package, const SDictionaryClip& clip) const
{
    // The library comes first because the clip index is only meaningful within it.
    const int library = libraryIndexOf(package, clip.libraryAlias);
    return {library, clipIndexOf(library, clip.clipName)};
}

int CAnimationDictionary::libraryIndexOf(const SAnimationPackage& package, const Text& aliasName) const
{
    const SLibraryAlias* alias = package.aliases.find(aliasName.view());
    const std::string fileName = alias ? getCanonicalName(m_database, *alias) : std::string();
    for (int library = 0; m_set && library < m_set->getLibraryCount(); ++library)
    {
        if (m_set->getLibrary(library).getFileName() == fileName)
            return library;
    }
    logf(ELL_ERROR,
         "[Ombrel / Animation Package] - BDAE \"%s\" not found. First Animation in the whole set will be used.",
         aliasName.c_str());
    // The clip name is still looked up in library 0 after this fallback.
    return 0;
}

int CAnimationDictionary::clipIndexOf(int library, const Text& name) const
{
    // An empty name selects the first clip without logging an error.
    if (name.empty() || !m_set || library >= m_set->getLibraryCount())
        return 0;
    const CColladaDatabase& file = m_set->getLibrary(library);
    if (const int index = findSorted(file.getAnimationClipTable(), name.view()); index >= 0)
        return index;
    logf(ELL_ERROR, "[Ombrel / Animation Package] - Clip \"%s\" not found in BDAE \"%s\". First clip will be used.",
         name.c_str(), file.getFileName().c_str());
    return 0;
}

}  // namespace ombrel::collada
