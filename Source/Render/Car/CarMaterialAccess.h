#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/material/CMaterial.h"

#include <string_view>

// How the car reaches into its meshes' materials. A material without the named parameter stays as it is.

namespace car_materials
{

/// The first mesh node of the subtree, the node itself included; null when there is none.
ombrel::scene::IMeshSceneNode* FindFirstMeshNode(ombrel::scene::ISceneNode* node);

/// Calls `visit(CMaterial&)` for every material of the node's mesh, in the order of its buffers.
template <class Visit>
void ForEachMaterial(const ombrel::scene::IMeshSceneNode* node, Visit&& visit)
{
    if (!node)
        return;
    const auto mesh = node->getMesh();
    if (!mesh)
        return;
    for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i)
        if (const auto material = mesh->getMaterial(i))
            visit(*material);
}

/// The same for every mesh node of the subtree.
template <class Visit>
void ForEachMaterialInTree(ombrel::scene::ISceneNode& root, Visit&& visit)
{
    root.walk([&](ombrel::scene::ISceneNode& node) {
        if (auto* mesh = dynamic_cast<ombrel::scene::IMeshSceneNode*>(&node))
            ForEachMaterial(mesh, visit);
        return ombrel::scene::E_WALK::Enter;
    });
}

/// The car effect chooses its techniques by number: its name holds a capital R.
bool IsReflective(const ombrel::video::CMaterial& material);
/// The shared standard effect of the car models, whose blurred rims and glows are left alone.
bool IsStandardEffect(const ombrel::video::CMaterial& material);
/// The first pass of the technique drawn blends.
bool IsBlended(const ombrel::video::CMaterial& material);
/// False, and no change, when the effect has no such technique.
bool SetTechnique(ombrel::video::CMaterial& material, uint8_t technique);

template <class Value>
void SetParameter(ombrel::video::CMaterial& material, std::string_view name, const Value& value)
{
    const uint16_t id = material.getParameterID(name);
    if (id != ombrel::core::kInvalidId)
        material.setParameterCvt(id, value);
}

/// The texture of a texture parameter, null when it has none.
ombrel::video::TexturePtr GetTextureParameter(const ombrel::video::CMaterial& material, std::string_view name);
void SetTextureParameter(ombrel::video::CMaterial& material, std::string_view name,
                         const ombrel::video::TexturePtr& texture);

}  // namespace car_materials
