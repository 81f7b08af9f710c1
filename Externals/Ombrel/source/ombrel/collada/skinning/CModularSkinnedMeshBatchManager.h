#pragma once

#include "ombrel/scene/mesh/IMesh.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ombrel::collada
{
class CResFile;

namespace modularSkinnedMesh
{

/// All that decides what the merged buffers of a figure hold.
struct SKey
{
    struct SBuffer
    {
        uint32_t attributes = 0;
        bool isSoftware = false;
        std::vector<std::pair<std::string, uint32_t>> parts;  ///< a controller's id, and the index of its buffer

        auto operator<=>(const SBuffer&) const = default;
    };

    const CResFile* file = nullptr;
    std::vector<SBuffer> buffers;

    auto operator<=>(const SKey&) const = default;
};

/// For each modular buffer the merged mesh buffer that its users clone; null for one that is not merged.
using SharedBuffers = std::vector<scene::MeshBufferPtr>;

}  // namespace modularSkinnedMesh

/// Lets all figures that wear the same parts share their merged vertices and indices. Any thread may use it.
class CModularSkinnedMeshBatchManager
{
public:
    using SKey = modularSkinnedMesh::SKey;
    using SharedBuffers = modularSkinnedMesh::SharedBuffers;

    static CModularSkinnedMeshBatchManager& getInstance();

    /// The key's buffers, which `build` makes when nobody holds them. Their holder must keep the key's file loaded.
    std::shared_ptr<const SharedBuffers> acquire(const SKey& key, const std::function<SharedBuffers()>& build);
    size_t getEntryCount();

private:
    std::shared_ptr<const SharedBuffers> find(const SKey& key);

    std::mutex m_mutex;
    std::map<SKey, std::weak_ptr<const SharedBuffers>> m_entries;
};

}  // namespace ombrel::collada
