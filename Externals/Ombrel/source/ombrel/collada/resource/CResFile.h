#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/collada/resource/CSceneImage.h"
#include "ombrel/collada/resource/SBlockData.h"

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace ombrel::collada
{

class CResFileManager;
class Text;
struct SOnDemandBlock;

/// One loaded scene file. Its image never changes: what belongs to a record at run time is kept beside it, here.
/// Any thread may use it.
class CResFile final : public IReferenceCounted
{
public:
    /// A file that is refused has been logged, and is not `isLoaded`.
    CResFile(CResFileManager& manager, std::string canonicalName, const boost::intrusive_ptr<io::IReadFile>& source);
    ~CResFile() override;

    /// The loaded file in whose image a record lies; null when there is none.
    static CResFile* findOwner(const void* record);

    bool isLoaded() const { return m_isLoaded; }
    const std::string& getName() const { return m_name; }
    /// Where the scene file starts in its source, which may be a zip archive around it.
    uint32_t getArchiveOffset() const { return m_archiveOffset; }
    uint32_t getDataSize() const { return m_dataSize; }
    const CSceneImage& getImage() const { return m_image; }
    const SRootRecord& getRoot() const { return m_image.getRoot(); }

    /// Logs that the file is damaged.
    void reportFault(const char* reason) const;

    /// A reader of its own of the very file that this one was loaded from, for the on-demand blocks; null when that
    /// cannot be opened. A file loaded from memory is opened by its name again, which keeps no copy of its bytes.
    boost::intrusive_ptr<io::IReadFile> openSource() const;

    /// Keeps another file loaded for as long as this one.
    void addExternalFile(const boost::intrusive_ptr<CResFile>& file);

    /// Notes the record of an external file that a URL field of this file leads to.
    template <class T>
    void setExternalTarget(const Text* url, const T* target)
    {
        const std::lock_guard guard(m_mutex);
        m_externalTargets[{url, typeid(T)}] = target;
    }

    template <class T>
    const T* getExternalTarget(const Text* url) const
    {
        return static_cast<const T*>(findExternalTarget({url, typeid(T)}));
    }

    /// Keeps a block's data for its first user, or until the file goes.
    void addPreloadedBlock(const SOnDemandBlock& block, SBlockData data);
    SBlockData takePreloadedBlock(const SOnDemandBlock& block);

    /// The `T` that all users of a record share; it dies with the last of them. The first user makes it, with
    /// `make` returning a `std::shared_ptr<T>` or null, under one lock for all objects of that type.
    template <class T, class Make>
    std::shared_ptr<T> share(const void* record, Make&& make)
    {
        if (auto known = findShared<T>(record))
            return known;
        const std::lock_guard guard(s_makingMutex<T>);
        std::shared_ptr<T> object = findShared<T>(record);
        if (!object && (object = make()))
            setShared({record, typeid(T)}, object);
        return object;
    }

    /// Null while the record has no user.
    template <class T>
    std::shared_ptr<T> findShared(const void* record) const
    {
        return std::static_pointer_cast<T>(findShared({record, typeid(T)}));
    }

    /// Makes the file itself a user of an object.
    void keep(std::shared_ptr<void> object);

private:
    using RecordKey = std::pair<const void*, std::type_index>;
    using BlockKey = std::pair<uint32_t, uint32_t>;  ///< offset and size

    template <class T>
    static inline std::mutex s_makingMutex;

    boost::intrusive_ptr<io::IReadFile> chooseStream(const CResFileManager& manager,
                                                     const boost::intrusive_ptr<io::IReadFile>& source);
    const void* findExternalTarget(const RecordKey& key) const;
    std::shared_ptr<void> findShared(const RecordKey& key) const;
    void setShared(const RecordKey& key, const std::shared_ptr<void>& object);

    const std::string m_name;
    uint32_t m_archiveOffset = 0;
    uint32_t m_dataSize = 0;
    CSceneImage m_image;
    bool m_isLoaded = false;

    mutable std::mutex m_mutex;  ///< guards all below
    /// What the file was loaded from, unless it lies in memory: a file renamed over the name since is not read.
    boost::intrusive_ptr<io::IReadFile> m_source;
    std::vector<boost::intrusive_ptr<CResFile>> m_externalFiles;
    std::map<RecordKey, const void*> m_externalTargets;
    std::map<BlockKey, SBlockData> m_preloadedBlocks;
    std::map<RecordKey, std::weak_ptr<void>> m_sharedObjects;
    std::vector<std::shared_ptr<void>> m_keptObjects;
};

}  // namespace ombrel::collada
