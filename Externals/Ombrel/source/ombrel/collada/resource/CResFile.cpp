/*
 * Loads one scene from a plain stream or from an entry of a zip archive, and registers its image
 * by end address so that a record's address leads back to its file. The constructor picks the
 * stream, lets the image load itself and registers it last, so a refused file is never found
 * through `findOwner`. From then on the file holds what belongs to its records at run time, under
 * a mutex of its own that is separate from the registry's. The destructor takes this apart in a
 * fixed order that ends with the external files.
 */
#include "ombrel/collada/resource/CResFile.h"

#include "ombrel/Log.h"
#include "ombrel/collada/animation/CAnimationStreamingManager.h"
#include "ombrel/collada/records/SOnDemandBlock.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/archive/CZipReader.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

constexpr const char* kQuantizedEntry = "little_endian_quantized.bdae";
constexpr const char* kPlainEntry = "little_endian_not_quantized.bdae";

struct SLoadedFiles
{
    std::mutex mutex;
    std::map<const void*, CResFile*> byImageEnd;
};

SLoadedFiles& getLoadedFiles()
{
    static auto* files = new SLoadedFiles;  // Never destroyed: static objects may hold scene files.
    return *files;
}

const void* getEnd(const CSceneImage& image)
{
    return image.getBytes().data() + image.getBytes().size();
}

}  // namespace

CResFile::CResFile(CResFileManager& manager, std::string canonicalName,
                   const boost::intrusive_ptr<io::IReadFile>& source)
    : m_name(std::move(canonicalName)), m_source(source && !source->isMemoryFile() ? source : nullptr)
{
    const boost::intrusive_ptr<io::IReadFile> stream = chooseStream(manager, source);
    if (!stream)
    {
        reportFault("the archive holds no scene");
        return;
    }
    m_dataSize = static_cast<uint32_t>(stream->getSize());

    // Holds the shared file until `load` has copied its bytes. The image needs nothing of it
    // afterwards, so the reference ends with the constructor.
    boost::intrusive_ptr<CResFile> dependency;
    const auto findDependency = [&](const std::string& name) {
        dependency = manager.getResFile(name);
        return dependency ? &dependency->getImage() : nullptr;
    };
    if (const char* fault = m_image.load(*stream, findDependency))
    {
        reportFault(fault);
        return;
    }

    m_isLoaded = true;
    const std::lock_guard guard(getLoadedFiles().mutex);
    getLoadedFiles().byImageEnd[getEnd(m_image)] = this;
}

CResFile::~CResFile()
{
    // Comes first, so that `findOwner` no longer hands out this file while the rest is taken down.
    if (m_isLoaded)
    {
        const std::lock_guard guard(getLoadedFiles().mutex);
        getLoadedFiles().byImageEnd.erase(getEnd(m_image));
    }
    if (CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance())
        streaming->removeFile(*this);
    // Done by hand because members die after this body, when the external files below have already
    // been released.
    m_keptObjects.clear();
    // Moving empties the vector's own reference, so that `release` counts just its parameter and
    // the cache's entry.
    for (boost::intrusive_ptr<CResFile>& file : m_externalFiles)
        CResFileManager::release(std::move(file));
}

// The first image end above the address is the only candidate, and its start decides. With images
// at 1000 to 1400 and 2000 to 2600, address 2100 finds the end 2600 and lies past 2000, while 1400
// also finds 2600 but lies before 2000 and has no owner.
CResFile* CResFile::findOwner(const void* record)
{
    SLoadedFiles& files = getLoadedFiles();
    const std::lock_guard guard(files.mutex);
    const auto found = files.byImageEnd.upper_bound(record);
    if (found == files.byImageEnd.end() || std::less<const void*>()(record, found->second->m_image.getBytes().data()))
        return nullptr;
    return found->second;
}

boost::intrusive_ptr<io::IReadFile> CResFile::chooseStream(const CResFileManager& manager,
                                                           const boost::intrusive_ptr<io::IReadFile>& source)
{
    if (!manager.isDetectingZip() || !io::CZipReader::isZipFile(*source))
        return source;

    // Tries the preferred entry and then the other one, so an archive with a single scene loads
    // whatever the preference is. A source that is no archive leaves `m_archiveOffset` at 0.
    const auto archive = makeCounted<io::CZipReader>(source, true, true);
    const bool quantized = manager.isPreferringQuantized();
    for (const char* entry : {quantized ? kQuantizedEntry : kPlainEntry, quantized ? kPlainEntry : kQuantizedEntry})
    {
        int32_t offset = 0;
        if (auto stream = archive->openFile(entry, &offset))
        {
            m_archiveOffset = static_cast<uint32_t>(offset);
            return stream;
        }
    }
    return nullptr;
}

boost::intrusive_ptr<io::IReadFile> CResFile::openSource() const
{
    {
        const std::lock_guard guard(m_mutex);
        if (m_source)
            return m_source->clone(false);
    }
    // Reached for a file loaded from memory. The lock has been let go by now, so opening by name
    // does not hold up other users of this file.
    const CResFileManager* manager = CResFileManager::getInstance();
    return manager ? manager->getFileSystem().openFile(m_name) : nullptr;
}

void CResFile::reportFault(const char* reason) const
{
    logf(ELL_ERROR, "Scene file %s is damaged: %s", m_name.c_str(), reason);
}

void CResFile::addExternalFile(const boost::intrusive_ptr<CResFile>& file)
{
    const std::lock_guard guard(m_mutex);
    // A reference to itself would keep the file alive for good, and a file named by several
    // records needs just one entry.
    if (file != this && std::find(m_externalFiles.begin(), m_externalFiles.end(), file) == m_externalFiles.end())
        m_externalFiles.push_back(file);
}

const void* CResFile::findExternalTarget(const RecordKey& key) const
{
    const std::lock_guard guard(m_mutex);
    const auto found = m_externalTargets.find(key);
    return found != m_externalTargets.end() ? found->second : nullptr;
}

void CResFile::addPreloadedBlock(const SOnDemandBlock& block, SBlockData data)
{
    const std::lock_guard guard(m_mutex);
    // A failed read arrives here as null and leaves no entry, so the block's user finds nothing
    // preloaded.
    if (data)
        m_preloadedBlocks[{block.offset, block.size}] = std::move(data);
}

SBlockData CResFile::takePreloadedBlock(const SOnDemandBlock& block)
{
    const std::lock_guard guard(m_mutex);
    // Extracting hands the data over: a second call for the same offset and size gets an empty
    // block.
    auto entry = m_preloadedBlocks.extract({block.offset, block.size});
    return entry ? std::move(entry.mapped()) : SBlockData();
}

std::shared_ptr<void> CResFile::findShared(const RecordKey& key) const
{
    const std::lock_guard guard(m_mutex);
    const auto found = m_sharedObjects.find(key);
    // An entry outlives its object, and `lock` then gives null. `share` makes the object anew and
    // `setShared` overwrites the entry.
    return found != m_sharedObjects.end() ? found->second.lock() : nullptr;
}

void CResFile::setShared(const RecordKey& key, const std::shared_ptr<void>& object)
{
    const std::lock_guard guard(m_mutex);
    m_sharedObjects[key] = object;
}

void CResFile::keep(std::shared_ptr<void> object)
{
    const std::lock_guard guard(m_mutex);
    m_keptObjects.push_back(std::move(object));
}

}  // namespace ombrel::collada
