#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/scene/mesh/IMesh.h"
#include "ombrel/video/buffer/CDriverBinding.h"

namespace ombrel::collada
{

enum class E_MESH_TYPE
{
    Static,
    Morphing,
    Skinned,
    ModularSkinned
};

enum class E_PREPARE_STAGE
{
    Register,
    Draw
};

/// A mesh that was built from a scene file, which it keeps loaded. Its node calls the hooks by which the kinds
/// that deform produce their vertices.
class IMesh : public scene::IMesh
{
public:
    using PrepareResult = video::E_VERTEX_STORAGE_RESULT;

    /// The id of the record that the mesh was built from.
    const char* getName() const { return m_name; }
    const CColladaDatabase& getDatabase() const { return m_database; }
    virtual E_MESH_TYPE getMeshType() const = 0;
    /// May be null.
    virtual const SGeometryData* getGeometryData() const = 0;

    /// Whether the buffer's vertices have been produced already, so that a draw needs no `prepareBuffer`.
    bool isBufferProcessed(uint32_t index) const { return index < 32 && (m_processedBuffers >> index & 1); }

    /// Once a frame, after the node's animators.
    virtual void onAnimate(float /*timeMs*/) {}
    /// Once a frame, before the node registers the buffers.
    virtual void preRegister() {}
    /// NoStorage: draw the buffer as it is. Ready: draw it, then call `finishBuffer`. ReadyInPlace: a batch draws it.
    /// Anything else: it cannot be drawn.
    virtual PrepareResult prepareBuffer(E_PREPARE_STAGE /*stage*/, video::IVideoDriver& /*driver*/, uint32_t /*index*/)
    {
        return PrepareResult::NoStorage;
    }
    virtual void finishBuffer(video::IVideoDriver& /*driver*/, uint32_t /*index*/) {}
    /// Sets the driver's world matrix ahead of a draw.
    virtual void applyTransform(video::IVideoDriver& driver, const core::matrix4f& world,
                                const core::aabbox3df& worldBox);

    /// Sets up the storage of a morphing mesh's vertices; with `sharesProcessBuffer` it asks for none of its own.
    virtual void initProcessing(video::IVideoDriver& /*driver*/, bool /*sharesProcessBuffer*/,
                                const SBufferSettings& /*settings*/)
    {
    }
    /// The same for a skinned mesh, which hands `sourceSettings` on to the mesh that it deforms.
    virtual void initSkinProcessing(video::IVideoDriver& /*driver*/, bool /*sharesProcessBuffer*/,
                                    const SBufferSettings& /*vertexSettings*/,
                                    const SBufferSettings& /*sourceSettings*/)
    {
    }

    /// For a skinned mesh: the scene is complete, so its joints can be found.
    virtual void bindToRoot(CRootSceneNode& /*root*/) {}
    /// For a morphing mesh that is still registered: its root node is about to die.
    virtual void onRootDestroyed() {}

protected:
    /// `name` must lie in the database's file.
    explicit IMesh(CColladaDatabase database, const char* name = "") : m_database(database), m_name(name) {}

    void setBufferProcessed(uint32_t index, bool processed)
    {
        const uint32_t bit = index < 32 ? 1u << index : 0;
        m_processedBuffers = processed ? m_processedBuffers | bit : m_processedBuffers & ~bit;
    }

    uint32_t m_processedBuffers = 0;  ///< one bit for each buffer

private:
    CColladaDatabase m_database;
    const char* m_name = "";
};

}  // namespace ombrel::collada
