#include "Render/Car/CarMaterialAccess.h"

#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/video/texture/ITexture.h"

namespace car_materials
{

using namespace ombrel;

scene::IMeshSceneNode* FindFirstMeshNode(scene::ISceneNode* node)
{
    if (!node)
        return nullptr;
    for (const scene::SceneNodeType type : {collada::ESNT_COLLADA_MESH, collada::ESNT_COLLADA_SKINNED_MESH, scene::ESNT_MESH})
        if (const auto found = node->findChildByType(type))
            if (auto* mesh = dynamic_cast<scene::IMeshSceneNode*>(found.get()))
                return mesh;
    return nullptr;
}

bool IsReflective(const video::CMaterial& material)
{
    return material.getRenderer() && material.getRenderer()->getName().find('R') != std::string::npos;
}

bool IsStandardEffect(const video::CMaterial& material)
{
    return material.getRenderer() && material.getRenderer()->getName().find("sph2-standard-fx") != std::string::npos;
}

bool IsBlended(const video::CMaterial& material)
{
    return material.getPass(0).renderState.blend;
}

bool SetTechnique(video::CMaterial& material, uint8_t technique)
{
    return technique < material.getRenderer()->getTechniqueCount() && material.setTechnique(technique);
}

video::TexturePtr GetTextureParameter(const video::CMaterial& material, std::string_view name)
{
    video::ITexture* texture = nullptr;
    const uint16_t id = material.getParameterID(name);
    if (id == core::kInvalidId || !material.getParameter(id, 0, texture))
        return nullptr;
    return texture;
}

void SetTextureParameter(video::CMaterial& material, std::string_view name, const video::TexturePtr& texture)
{
    const uint16_t id = material.getParameterID(name);
    if (texture && id != core::kInvalidId)
        material.setParameter(id, texture);
}

}  // namespace car_materials
