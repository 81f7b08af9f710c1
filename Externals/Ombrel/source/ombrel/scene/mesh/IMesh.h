#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"

namespace ombrel::scene
{

using MeshBufferPtr = boost::intrusive_ptr<CMeshBuffer>;
using MaterialPtr = boost::intrusive_ptr<video::CMaterial>;
using AttributeMapPtr = boost::intrusive_ptr<video::CMaterialVertexAttributeMap>;

/// A list of mesh buffers, each with the material and attribute map that draw it, and one box around them.
class IMesh : public IReferenceCounted
{
public:
    /// Null for the classes that cannot be copied.
    virtual boost::intrusive_ptr<IMesh> clone() const = 0;

    virtual uint32_t getMeshBufferCount() const = 0;
    virtual MeshBufferPtr getMeshBuffer(uint32_t index) const = 0;
    virtual MaterialPtr getMaterial(uint32_t index) const = 0;
    virtual AttributeMapPtr getMaterialVertexAttributeMap(uint32_t index) const = 0;
    virtual void setMaterial(uint32_t index, const MaterialPtr& material, const AttributeMapPtr& attributeMap) = 0;

    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual core::aabbox3df getTransformedBoundingBox(const core::matrix4f& matrix) const
    {
        core::aabbox3df box = getBoundingBox();
        matrix.transformBox(box);
        return box;
    }
};

}  // namespace ombrel::scene
