#include "Render/Particles/CEffectsManager.h"

#include "App/Core/Log.h"
#include "Data/DataFile.h"
#include "Data/Objects/ComponentRegistry.h"
#include "GameOptions/GameOptions.h"
#include "Render/Particles/CParticleBufferPool.h"
#include "Render/Particles/EffectComponent.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/scene/CSceneManager.h"

#include <algorithm>

using namespace ombrel;

namespace
{

constexpr int kDefaultBufferMultiplier = 4;

}  // namespace

CEffectsManager::CEffectsManager(scene::CSceneManager& sceneManager, io::IFileSystem& fileSystem,
                                 collada::CColladaFactory* loadingFactory)
    : m_sceneManager(sceneManager), m_fileSystem(fileSystem), m_loadingFactory(loadingFactory),
      m_particlePool(std::make_shared<spark::CParticleBufferPool>(
          GameOptions::GetIntValue("particle_buffer_count_multiplier", kDefaultBufferMultiplier)))
{
    RegisterRuntimeComponent<EffectComponent>();
}

int CEffectsManager::Load(const std::string& path)
{
    const auto file = ReadWholeFile(m_fileSystem, path);
    Library library;
    if (const char* fault = file ? library.Parse(*file) : "the file cannot be read")
    {
        LogError("%s: %s", path.c_str(), fault);
        return -1;
    }

    m_path = path;
    m_library = std::move(library);
    m_stream = m_library.OpenStream();
    return 0;
}

const char* CEffectsManager::Library::Parse(std::span<const uint8_t> file)
{
    core::ByteReader reader(file);
    version = reader.read<uint32_t>();
    if (version < spark::kOldestVersion || version > spark::kNewestVersion)
        return "unknown version";
    reader.skip(sizeof(uint32_t));  // reserved

    for (auto left = reader.read<uint32_t>(); left > 0 && reader.ok(); --left)
    {
        const auto name = reader.readBytes(reader.read<uint32_t>());
        directory.push_back({std::string(name.begin(), name.end()), reader.read<uint32_t>()});
    }
    const auto block = reader.readBytes(reader.read<uint32_t>());
    if (!reader.ok())
        return "the file ends early";

    data.assign(block.begin(), block.end());
    return OpenStream().HasFailed() ? "the string table is damaged" : nullptr;
}

CBinaryStream CEffectsManager::Library::OpenStream() const
{
    CBinaryStream stream(data.data(), data.size());
    stream.BeginRead();
    return stream;
}

CBinaryStream* CEffectsManager::FindEffect(std::string_view name)
{
    const auto entry = std::ranges::find(m_library.directory, name, &DirectoryEntry::name);
    if (entry == m_library.directory.end())
        return nullptr;

    // One damaged record must not take the others with it.
    if (m_stream.HasFailed())
        m_stream = m_library.OpenStream();
    m_stream.SetPosition(entry->offset);
    return &m_stream;
}

video::IVideoDriver& CEffectsManager::GetVideoDriver() const
{
    return *m_sceneManager.getVideoDriver();
}

scene::SceneNodePtr CEffectsManager::LoadScene(const std::string& fileName) const
{
    return collada::CColladaDatabase::constructSceneFromFile(GetVideoDriver(), fileName, m_loadingFactory);
}
