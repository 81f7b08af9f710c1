#pragma once

#include "ombrel/collada/skinning/CModularSkinnedMesh.h"
#include "ombrel/collada/skinning/CSkinnedMeshSceneNode.h"

namespace ombrel::collada
{

/// Shows a modular figure. Each category is an attribute of the node, whose value names the option.
class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode
{
public:
    explicit CModularSkinnedMeshSceneNode(const boost::intrusive_ptr<CModularSkinnedMesh>& mesh)
        : CSkinnedMeshSceneNode(mesh)
    {
    }

    CModularSkinnedMesh& getModularMesh() const { return static_cast<CModularSkinnedMesh&>(*m_mesh); }

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_MODULAR_SKINNED_MESH; }
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;
    void renderInternal(int32_t data) override;

    /// Enters `drawPreparation` into the render lists.
    virtual bool registerPreparation(uint32_t part);
    /// For each category and each material of its options, draws an empty mesh buffer that any such option fits into,
    /// and gives it to the mesh as a placeholder.
    virtual void drawPreparation();
};

}  // namespace ombrel::collada
