#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/video/batching/VertexBatching.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"

#include <vector>

namespace ombrel::scene
{
class CAppendMeshBuffer;
}

namespace ombrel::video
{

/// How geometry that one shader draws is merged: the vertex layout of a batch, the material that draws it, and which
/// materials may share it. Items are stored transformed, so the batch material has no texture transforms.
class CShaderBatchingPolicy final : public IReferenceCounted
{
public:
    /// The shader must outlive the policy's use.
    explicit CShaderBatchingPolicy(const IShader& shader);
    ~CShaderBatchingPolicy() override;

    /// Copies an item's indices and vertices, where both sides have them, into a batch.
    bool appendItem(const core::SBatchItem& item, const core::SBatchDestination& batch,
                    const core::CMatrix4<float>& transformation) const;

    /// Whether a batch would draw these streams with this material exactly as a draw of their own does.
    bool canBatchExactly(const CVertexStreams& streams, const CVertexAttributeMap* attributeMap,
                         const CMaterial& material, uint8_t technique) const;

    /// A single-technique material with the item material's state and values. It is the policy's own, and the next
    /// call overwrites it.
    boost::intrusive_ptr<CMaterial> createBatchMaterial(const CMaterial& item, uint8_t technique);

    /// For a CAppendMeshBuffer with all attributes: a new map for `material`, or the one of the batch material.
    boost::intrusive_ptr<CMaterialVertexAttributeMap> getBatchAttributeMap(const CMaterial* material = nullptr) const;

    /// Which stream of a batch feeds each shader input. A batch numbers its texture coordinates from 0, without gaps.
    boost::intrusive_ptr<CVertexAttributeMap> createAttributeMap(const CVertexStreams& batchStreams) const;

    /// A stream set with the batch layout, without a buffer.
    boost::intrusive_ptr<CVertexStreams> createBatchStreams() const;

    /// Empties the buffer and gives it the batch layout.
    void describeBatchStreams(scene::CAppendMeshBuffer& buffer) const;

    /// Whether the material may join what the batch material draws.
    bool isCompatibleWithBatch(const CMaterial& material, uint8_t technique) const;

    bool compareMaterials(const CMaterial& a, uint8_t techniqueA, const CMaterial* b, uint8_t techniqueB) const;

    /// The parameter types that comparisons leave out.
    static constexpr ParameterTypeMask getComparisonMask() { return kSkinningParameterTypes; }

private:
    struct SElement
    {
        E_VERTEX_ATTRIBUTE input = EVA_NONE;
        E_VERTEX_ATTRIBUTE slot = EVA_NONE;  ///< The attribute of the batch stream that feeds the input.
        SVertexFormat format;
        uint32_t offset = 0;
    };

    /// Renderers may bind the same shader differently; each way needs a batch material of its own.
    struct SVariant
    {
        boost::intrusive_ptr<CMaterial> material;
        boost::intrusive_ptr<CMaterialVertexAttributeMap> attributeMap;
    };

    SVariant createVariant(const CMaterial& item, uint8_t technique) const;
    void copyParameters(const CMaterial& item, uint8_t technique);
    /// Whether appending applies the parameter at that place of a pass's parameter map to the vertices.
    bool isAppliedToVertices(size_t place) const;

    const IShader& m_shader;
    std::vector<SElement> m_layout;
    uint16_t m_stride = 0;
    bool m_hasPerItemParameters = false;
    std::vector<SShaderParameterId> m_parameters;  ///< In the order of a pass's parameter map.
    std::vector<SVariant> m_variants;
    SVariant m_current;
};

}  // namespace ombrel::video
