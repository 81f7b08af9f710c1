#pragma once

#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/core/ProcessBuffer.h"

#include <functional>

/// What skinning and morphing share: where the deformed vertices of a mesh buffer go, and how they get there.
///
/// A buffer either has a lasting output of its own, filled when it registers for drawing, or borrows room from the
/// driver's pool for the length of one draw. Masks are of vertex attributes.
namespace ombrel::collada::detail
{

using Vectors = core::ProcessVector<core::vector3df>;

/// What the passes of the material's technique read; 0 without a material.
uint32_t getTechniqueAttributes(const video::CMaterial* material);

/// The geometry that a URL names, or else the controller. Null when there is none, or controllers form a circle.
boost::intrusive_ptr<IMesh> constructSourceMesh(const CColladaDatabase& database, video::IVideoDriver& driver,
                                                const Text& url, CRootSceneNode& root);

/// A mesh buffer with the primitives of `source` and unbound streams for its attributes and the extra ones.
scene::MeshBufferPtr createOutputBuffer(const scene::CMeshBuffer& source, uint32_t extraMask = 0);
/// Points the streams of the mask at those of the source, quantisation included.
void shareStreams(scene::CMeshBuffer& output, const scene::CMeshBuffer& source, uint32_t mask);
/// Makes the streams of the mask three floats each, without storage.
void detachStreams(scene::CMeshBuffer& output, uint32_t mask);

bool provideLastingOutput(video::IVideoDriver& driver, scene::CMeshBuffer& output, uint32_t mask,
                          const SBufferSettings& settings);
/// At registration this finds the lasting output, or the buffer's place in a batch; for drawing it takes pool memory.
video::E_VERTEX_STORAGE_RESULT requestOutput(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                             scene::CMeshBuffer& output, uint32_t mask);
void releasePooledOutput(video::IVideoDriver& driver, scene::CMeshBuffer& output, uint32_t mask);

/// Whether the answer to a request says that there is storage, and that it is to be filled now.
constexpr bool isToBeFilled(video::E_VERTEX_STORAGE_RESULT result)
{
    return result == video::E_VERTEX_STORAGE_RESULT::Ready || result == video::E_VERTEX_STORAGE_RESULT::ReadyInPlace;
}

/// Whether a batch holds the buffer's vertices, and draws them.
bool isBatched(const scene::CMeshBuffer* buffer);

/// The first vertices of a stream, with quantisation undone. False when the stream is missing or too short.
bool readVectors(const video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute,
                 std::span<core::vector3df> out);

/// Fills `count` vertices from `first` on in each stream of the mask, with what `produce` adds to zeroed vectors.
/// The output is only ever written, and once: it may be uncached memory of the graphics driver.
void writeVectors(const video::CVertexStreams& output, uint32_t mask, uint32_t first, uint32_t count,
                  const std::function<void(video::E_VERTEX_ATTRIBUTE, std::span<core::vector3df>)>& produce);

}  // namespace ombrel::collada::detail
