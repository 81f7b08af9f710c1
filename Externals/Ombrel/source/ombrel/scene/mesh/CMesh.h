#pragma once

#include "ombrel/scene/mesh/IMesh.h"

#include <vector>

namespace ombrel::scene
{

/// The plain mesh. An index out of range gives null, or changes nothing.
class CMesh : public IMesh
{
public:
    struct SBuffer
    {
        MeshBufferPtr meshBuffer;
        MaterialPtr material;
        AttributeMapPtr attributeMap;
    };

    /// Ignores a null buffer, and leaves the box as it is.
    void addMeshBuffer(MeshBufferPtr buffer, MaterialPtr material = nullptr, AttributeMapPtr attributeMap = nullptr);
    /// From the positions; all zeros without buffers.
    void recalculateBoundingBox();

    /// Shares the buffers and materials.
    boost::intrusive_ptr<IMesh> clone() const override;
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(m_buffers.size()); }
    MeshBufferPtr getMeshBuffer(uint32_t index) const override;
    MaterialPtr getMaterial(uint32_t index) const override;
    AttributeMapPtr getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const MaterialPtr& material, const AttributeMapPtr& attributeMap) override;
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    void setBoundingBox(const core::aabbox3df& box) override { m_box = box; }

private:
    std::vector<SBuffer> m_buffers;
    core::aabbox3df m_box;
};

}  // namespace ombrel::scene
