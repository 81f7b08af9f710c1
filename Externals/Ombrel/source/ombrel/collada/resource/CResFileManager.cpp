/*
 * Keeps loaded scene files in a map by absolute path and decides when they leave it. A request
 * looks there under the read lock, and loads under the write lock when nothing is found. Loading
 * re-enters the manager on the same thread for the files that a scene needs, and destroying a file
 * re-enters it to unload those again. Whether a file is in use is read from its reference count,
 * in which the cache's entry is one.
 */
#include "ombrel/collada/resource/CResFileManager.h"

#include "ombrel/IDevice.h"
#include "ombrel/Log.h"
#include "ombrel/collada/resource/CScopedFolderArchive.h"
#include "ombrel/io/IReadFile.h"

namespace ombrel::collada
{
namespace
{

CResFileManager* g_resFileManager = nullptr;

}  // namespace

CResFileManager::CResFileManager(IDevice& device) : m_device(device)
{
    g_resFileManager = this;
}

CResFileManager::~CResFileManager()
{
    // A manager created later has taken the pointer over, and must keep it when an earlier one
    // dies.
    if (g_resFileManager == this)
        g_resFileManager = nullptr;
}

CResFileManager* CResFileManager::getInstance()
{
    return g_resFileManager;
}

io::IFileSystem& CResFileManager::getFileSystem() const
{
    return *m_device.getFileSystem();
}

std::string CResFileManager::getPathBeside(const CResFile& file, std::string_view name) const
{
    return getFileSystem().getFileDirectory(file.getName()).append("/").append(name);
}

boost::intrusive_ptr<CResFile> CResFileManager::getResFile(const std::string& name, uint32_t flags)
{
    const std::string canonicalName = getFileSystem().getAbsolutePath(name);
    {
        const dravo::ScopedReadLock lock(m_lock);
        if (auto file = findCached(canonicalName))
            return file;
    }

    const dravo::ScopedWriteLock lock(m_lock);
    // Another thread may have loaded the file between the two locks, so the cache is asked again
    // before loading.
    if (auto file = findCached(canonicalName))
        return file;
    return flags & EBUILD_ONLY_IF_CACHED ? nullptr : load(canonicalName, flags);
}

boost::intrusive_ptr<CResFile> CResFileManager::getResFile(const CResFile& referencing, const std::string& name,
                                                           uint32_t flags)
{
    const dravo::ScopedWriteLock lock(m_lock);
    // Declared after the lock, so the folder is unmounted before the lock is let go. The nested
    // call takes the lock again.
    const CScopedFolderArchive folder(getFileSystem(), referencing.getName());
    return getResFile(name, flags);
}

boost::intrusive_ptr<CResFile> CResFileManager::getExternalFile(const CResFile& referencing, const std::string& name,
                                                                uint32_t flags)
{
    // A null for whatever reason, be it a missing, refused or uncached file, leads to the second
    // try beside the referencing file.
    const auto file = getResFile(name, flags);
    return file ? file : getResFile(getPathBeside(referencing, name), flags);
}

boost::intrusive_ptr<CResFile> CResFileManager::findCached(const std::string& canonicalName) const
{
    const auto found = m_cache.find(canonicalName);
    return found != m_cache.end() ? found->second : nullptr;
}

boost::intrusive_ptr<CResFile> CResFileManager::load(const std::string& canonicalName, uint32_t flags)
{
    const boost::intrusive_ptr<io::IReadFile> source = getFileSystem().openFile(canonicalName);
    if (!source)
    {
        logf(ELL_WARNING, "File not found: %s", canonicalName.c_str());
        return nullptr;
    }

    // The constructor below loads the shared file that this one depends on. If that leads back to
    // this name, the inner request ends here with null instead of recursing without end.
    if (!m_beingRead.insert(canonicalName).second)
        return nullptr;
    const auto file = makeCounted<CResFile>(*this, canonicalName, source);
    m_beingRead.erase(canonicalName);
    if (!file->isLoaded())
        return nullptr;

    // Cached before its external files are opened, so that one of them referring back finds this
    // file instead of loading it again.
    m_cache[canonicalName] = file;
    // A shared file has no root record for the preparation to walk.
    if (!file->getImage().isShared())
        prepareResFile(*file, flags, source);
    return file;
}

E_UNLOAD_RESULT CResFileManager::unload(const std::string& name, bool force)
{
    return unloadCanonical(getFileSystem().getAbsolutePath(name), force);
}

E_UNLOAD_RESULT CResFileManager::unloadCanonical(const std::string& canonicalName, bool force)
{
    const dravo::ScopedWriteLock lock(m_lock);
    const auto found = m_cache.find(canonicalName);
    if (found == m_cache.end())
        return E_UNLOAD_RESULT::NotCached;

    // A count of 1 is the cache's own reference, so anything above it is a holder elsewhere.
    const bool isInUse = found->second->getReferenceCount() > 1;
    if (isInUse && !force)
        return E_UNLOAD_RESULT::InUse;

    // The file dies only once its entry is gone, because it unloads its external files in turn.
    const auto entry = m_cache.extract(found);
    return isInUse ? E_UNLOAD_RESULT::UnloadedInUse : E_UNLOAD_RESULT::Unloaded;
}

int CResFileManager::unloadUnused()
{
    const dravo::ScopedWriteLock lock(m_lock);
    int count = 0;
    for (auto entry = m_cache.begin(); entry != m_cache.end();)
    {
        // The name is copied because unloading may erase further entries along with this one,
        // which would leave an iterator dangling. If "a" is held only by "z", it is in use when
        // visited, and goes later when the destructor of "z" releases it.
        const std::string name = entry->first;
        count += unloadCanonical(name, false) == E_UNLOAD_RESULT::Unloaded;
        entry = m_cache.upper_bound(name);
    }
    return count;
}

void CResFileManager::release(boost::intrusive_ptr<CResFile> file)
{
    constexpr int kCallerAndCache = 2;
    if (!file || !g_resFileManager || file->getReferenceCount() != kCallerAndCache)
        return;
    const std::string name = file->getName();
    // Must precede the unloading, which would otherwise count this reference and report the file
    // as in use.
    file.reset();
    g_resFileManager->unloadCanonical(name, false);
}

}  // namespace ombrel::collada
