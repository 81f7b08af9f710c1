#pragma once

#include "ombrel/collada/skinning/CSkinnedMesh.h"

namespace ombrel::collada::modularSkinnedMesh
{

/// One buffer of the mesh that fills a category.
struct SPart
{
    const SSkinBuffer& getSkinBuffer() const { return mesh->getSkinBuffer(buffer); }
    uint32_t getVertexCount() const { return getSkinBuffer().source->getVertexStreams()->getVertexCount(); }

    uint32_t category = 0;
    boost::intrusive_ptr<CSkinnedMesh> mesh;
    uint32_t buffer = 0;
    scene::MeshBufferPtr placeholder;  ///< set when a batch holds the part's vertices, so that it is not merged
};

enum class E_MERGE
{
    None,      ///< one part, drawn through its own mesh buffer
    Software,  ///< the parts are skinned on the CPU, straight into the merged buffer
    Palette    ///< the parts' joints follow each other in the material's bone palette
};

/// What is drawn at once: parts whose materials are equal.
struct SModularBuffer
{
    E_MERGE merge = E_MERGE::None;
    scene::MaterialPtr material;
    std::vector<SPart> parts;
    uint32_t jointCount = 0;
    uint32_t vertexCount = 0;

    uint32_t attributes = 0;  ///< those that the material reads and some part has
    scene::MeshBufferPtr meshBuffer;
    scene::AttributeMapPtr attributeMap;
    bool hasLastingOutput = false;
};

/// Joins the parts into one list of triangles with 16-bit indices. The streams that skinning on the CPU writes are
/// left without storage.
scene::MeshBufferPtr mergeParts(video::IVideoDriver& driver, const SModularBuffer& buffer,
                                const SBufferSettings& settings);

}  // namespace ombrel::collada::modularSkinnedMesh
