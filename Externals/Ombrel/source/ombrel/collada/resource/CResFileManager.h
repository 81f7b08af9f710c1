#pragma once

#include "dravo/thread/ReadWriteLock.h"
#include "ombrel/collada/BuildFlags.h"
#include "ombrel/collada/resource/CResFile.h"

#include <set>

namespace ombrel
{
class IDevice;
}

namespace ombrel::io
{
class IFileSystem;
}

namespace ombrel::collada
{

struct SLodTreeInstance;
struct SNode;

enum class E_UNLOAD_RESULT
{
    Unloaded,
    UnloadedInUse,  ///< Forced: its holders keep a file that the cache no longer knows.
    InUse,
    NotCached
};

/// The cache that loads each scene file once. The device owns it; any thread may use it.
class CResFileManager final : public IReferenceCounted
{
public:
    explicit CResFileManager(IDevice& device);
    ~CResFileManager() override;

    /// Null while there is no device.
    static CResFileManager* getInstance();

    /// Null when the file is missing or refused, which is logged. `flags` are E_BUILD_FLAG bits.
    boost::intrusive_ptr<CResFile> getResFile(const std::string& name, uint32_t flags = 0);
    /// Also looks in the directory of the referencing file.
    boost::intrusive_ptr<CResFile> getResFile(const CResFile& referencing, const std::string& name, uint32_t flags = 0);
    /// The file of that name or, when there is none, the one that the name leads to from the referencing file.
    boost::intrusive_ptr<CResFile> getExternalFile(const CResFile& referencing, const std::string& name,
                                                   uint32_t flags = 0);

    E_UNLOAD_RESULT unload(const std::string& name, bool force = false);
    /// Unloads the files that only the cache holds, and returns their number.
    int unloadUnused();
    /// Drops a reference, and unloads the file when that was the last one besides the cache's.
    static void release(boost::intrusive_ptr<CResFile> file);

    bool isDetectingZip() const { return m_detectsZip; }
    /// Which of the two scenes in a zipped file is tried first.
    bool isPreferringQuantized() const { return m_prefersQuantized; }
    void setPreferringQuantized(bool prefer) { m_prefersQuantized = prefer; }

    IDevice& getDevice() const { return m_device; }
    io::IFileSystem& getFileSystem() const;
    /// `name` in the directory of a scene file.
    std::string getPathBeside(const CResFile& file, std::string_view name) const;

private:
    boost::intrusive_ptr<CResFile> findCached(const std::string& canonicalName) const;
    boost::intrusive_ptr<CResFile> load(const std::string& canonicalName, uint32_t flags);
    E_UNLOAD_RESULT unloadCanonical(const std::string& canonicalName, bool force);

    void prepareResFile(CResFile& file, uint32_t flags, const boost::intrusive_ptr<io::IReadFile>& source);
    /// Null, after a log line, when the file is neither on the search path nor beside `file`.
    const SRootRecord* openExternalFile(CResFile& file, const char* name);
    void resolveNodeExternals(CResFile& file, const SNode& node);
    void resolveInstanceExternals(CResFile& file, const SLodTreeInstance& instance);

    IDevice& m_device;
    bool m_detectsZip = true;
    bool m_prefersQuantized = false;

    dravo::ReadWriteLock m_lock;  ///< Its writer re-enters it to load the files that a file refers to.
    std::map<std::string, boost::intrusive_ptr<CResFile>> m_cache;
    std::set<std::string> m_beingRead;  ///< so that a file cannot depend on itself
};

}  // namespace ombrel::collada
