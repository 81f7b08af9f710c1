#pragma once

#include "Data/Archives/CCustomPakReader.h"
#include "Data/Archives/CScrambledZipReader.h"
#include "ombrel/io/CDravoFileSystem.h"

#include <map>
#include <mutex>
#include <shared_mutex>

/// The game's file system. A name is sought in its custom paks, then in its scrambled zips, each in
/// the order of mounting, and then wherever the engine looks. Any thread may use it.
class CCustomFileSystem : public ombrel::io::CDravoFileSystem
{
public:
    /// Mounts a `.cvk` of either kind. False when it is missing or damaged.
    bool addArchive(const std::string& name, bool ignoreCase = true, bool ignorePaths = true);
    /// False also for an archive of another kind.
    bool addScrambledZipArchive(const std::string& name, bool ignoreCase = true, bool ignorePaths = true);
    /// Of an archive that was mounted twice, the later mount goes first.
    bool removeArchive(const std::string& name) override;

    boost::intrusive_ptr<ombrel::io::IReadFile> openFile(const std::string& name) override;
    bool fileExists(const std::string& name) const override;

    /// Scene files from scrambled zips stay inflated in memory until this is called.
    void ClearSceneFileCache();

private:
    boost::intrusive_ptr<ombrel::io::IReadFile> openFromArchives(const std::string& name);
    boost::intrusive_ptr<ombrel::io::IReadFile> openCachedSceneFile(const std::string& name);

    mutable std::shared_mutex m_readersMutex;
    std::vector<boost::intrusive_ptr<CCustomPakReader>> m_pakReaders;
    std::vector<boost::intrusive_ptr<CScrambledZipReader>> m_scrambledReaders;

    std::mutex m_cacheMutex;
    std::map<std::string, boost::intrusive_ptr<ombrel::io::IReadFile>> m_sceneFileCache;  ///< By entry name.
};
