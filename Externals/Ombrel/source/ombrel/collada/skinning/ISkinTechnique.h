#pragma once

#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/skinning/CSkeleton.h"

#include <optional>

namespace ombrel::collada
{
namespace detail
{
class ISkinTechnique;
}

/// The attributes that skinning on the CPU writes.
inline constexpr uint32_t kSkinnedAttributes =
    video::attributeMask(video::EVA_POSITION, video::EVA_NORMAL, video::EVA_TANGENT0, video::EVA_BINORMAL0);
inline constexpr uint32_t kInfluenceAttributes = video::attributeMask(video::EVA_SKIN_WEIGHTS, video::EVA_SKIN_INDICES);

/// One buffer of a skinned mesh.
struct SSkinBuffer
{
    uint32_t index = 0;
    uint32_t firstVertex = 0;     ///< of this buffer within the source geometry
    scene::MeshBufferPtr source;  ///< the vertices at rest
    scene::MeshBufferPtr output;  ///< what is drawn: the source's streams and the influences
    scene::MaterialPtr material;
    scene::AttributeMapPtr attributeMap;

    detail::ISkinTechnique* technique = nullptr;
    uint8_t materialTechnique = video::kInvalidTechnique;  ///< what `technique` was chosen and set up for
    uint32_t outputMask = 0;                               ///< the attributes that the technique writes
    bool hasLastingOutput = false;
    std::optional<uint32_t> skinnedFrame;  ///< the frame whose pose the lasting output holds

    /// For a buffer that is merged with others: where its joints start in the palette, and how many weights are used.
    uint8_t paletteOffset = 0;
    std::optional<uint8_t> influenceCount;
};

namespace detail
{

/// A way of making the buffers of one skinned mesh follow its skeleton, which must outlive it.
class ISkinTechnique
{
public:
    virtual ~ISkinTechnique() = default;

    virtual bool processesOnCPU() const = 0;
    virtual bool supports(const video::STechnique& materialTechnique) const = 0;

    /// Sets the buffer's output up for its material. When `sharing`, it gets no vertex storage of its own.
    virtual void initBuffer(SSkinBuffer& buffer, video::IVideoDriver& driver, bool sharing,
                            const SBufferSettings& settings) = 0;
    /// Does the technique's work if this is the stage for it; answers as IMesh::prepareBuffer.
    virtual video::E_VERTEX_STORAGE_RESULT prepare(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                                   SSkinBuffer& buffer) = 0;
    /// Brings the present pose to the buffer's output, or to the material that it is drawn with.
    virtual void apply(SSkinBuffer& buffer, video::CMaterial* material) = 0;

protected:
    explicit ISkinTechnique(const CSkeleton& skeleton) : m_skeleton(skeleton) {}

    /// Gives the output the streams of the source and of the influences.
    void resetOutput(SSkinBuffer& buffer) const;

    const CSkeleton& m_skeleton;
};

/// The first pass's shader that skins by bone matrices, or null.
const video::IShader* findSkinningShader(const video::STechnique& technique);
/// Makes the material's shader read the first `count` weights of each vertex.
void setWeightMask(video::CMaterial& material, uint16_t parameter, uint32_t count);
/// Makes a material whose shader skins leave vertices where they are.
void neutralizePalette(video::CMaterial& material, uint32_t influenceCount);

}  // namespace detail
}  // namespace ombrel::collada
