#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Data/CBinaryStream.h"
#include "Render/Particles/LibraryFormat.h"
#include "ombrel/scene/ISceneNode.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::collada
{
class CColladaFactory;
}

namespace ombrel::io
{
class IFileSystem;
}

namespace spark
{
class CParticleBufferPool;
}

/// Holds the library from which particle effects are made, and all that their emitters need of the game.
class CEffectsManager : public OwnedSingleton<CEffectsManager>
{
public:
    static constexpr const char* kLibraryPath = "data/Particles/effects.bin";

    /// `loadingFactory` builds the scene files of effects; null for the engine's own. All three must outlive it.
    /// From now on game objects get their EffectComponent.
    CEffectsManager(ombrel::scene::CSceneManager& sceneManager, ombrel::io::IFileSystem& fileSystem,
                    ombrel::collada::CColladaFactory* loadingFactory = nullptr);

    /// 0, or -1 with the library as it was.
    int Load(const std::string& path);
    /// The library's one stream, standing at the first record of that name; null when there is none.
    CBinaryStream* FindEffect(std::string_view name);
    uint32_t GetVersion() const { return m_library.version; }
    const std::string& GetPath() const { return m_path; }

    ombrel::scene::CSceneManager& GetSceneManager() const { return m_sceneManager; }
    ombrel::video::IVideoDriver& GetVideoDriver() const;
    ombrel::io::IFileSystem& GetFileSystem() const { return m_fileSystem; }
    const std::shared_ptr<spark::CParticleBufferPool>& GetParticlePool() const { return m_particlePool; }
    /// Null when the file cannot be built.
    ombrel::scene::SceneNodePtr LoadScene(const std::string& fileName) const;

    /// Called before each effect is loaded, for the game to mount its archives afresh. May be empty.
    std::function<void()> reloadArchives;

private:
    struct DirectoryEntry
    {
        std::string name;
        uint32_t offset = 0;  ///< In the data block.
    };

    struct Library
    {
        /// Null, or what is wrong with the file.
        const char* Parse(std::span<const uint8_t> file);
        CBinaryStream OpenStream() const;

        uint32_t version = spark::kNewestVersion;
        std::vector<DirectoryEntry> directory;
        std::vector<uint8_t> data;
    };

    ombrel::scene::CSceneManager& m_sceneManager;
    ombrel::io::IFileSystem& m_fileSystem;
    ombrel::collada::CColladaFactory* m_loadingFactory = nullptr;
    std::shared_ptr<spark::CParticleBufferPool> m_particlePool;
    std::string m_path;
    Library m_library;
    CBinaryStream m_stream;  ///< Over the library's data.
};
