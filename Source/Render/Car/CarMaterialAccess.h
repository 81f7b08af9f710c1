#pragma once

#include "Render/Nodes/MaterialUtils.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/material/CMaterial.h"

#include <string_view>

// How the car reaches into its meshes' materials, over the render utilities. A material without the named parameter
// stays as it is.

namespace car_materials
{

/// The first mesh node of the subtree, the node itself included; null when there is none.
inline ombrel::scene::IMeshSceneNode* FindFirstMeshNode(ombrel::scene::ISceneNode* node)
{
    return dynamic_cast<ombrel::scene::IMeshSceneNode*>(::FindFirstMeshNode(node));
}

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

/// The car effect chooses its techniques by number: its name holds a capital R.
bool IsReflective(const ombrel::video::CMaterial& material);
/// The shared standard effect of the car models, whose blurred rims and glows are left alone.
bool IsStandardEffect(const ombrel::video::CMaterial& material);
/// The first pass of the technique drawn blends.
bool IsBlended(const ombrel::video::CMaterial& material);
/// False, and no change, when the effect has no such technique.
bool SetTechnique(ombrel::video::CMaterial& material, uint8_t technique);

inline void SetParameter(ombrel::video::CMaterial& material, std::string_view name, float value)
{
    SetMaterialParameterFloat(&material, name, value);
}
inline void SetParameter(ombrel::video::CMaterial& material, std::string_view name,
                         const ombrel::core::vector2df& value)
{
    SetMaterialParameterVector2(&material, name, value);
}
inline void SetParameter(ombrel::video::CMaterial& material, std::string_view name,
                         const ombrel::core::vector3df& value)
{
    SetMaterialParameterVector3(&material, name, value);
}
inline void SetParameter(ombrel::video::CMaterial& material, std::string_view name,
                         const ombrel::core::vector4d<float>& value)
{
    SetMaterialParameterVector4(&material, name, value);
}

/// Draws both faces of every material of the mesh whose technique culls one. Render states belong to an effect and
/// not to a material, so such a material moves to a copy of its effect without culling, shared by all that need it,
/// and keeps its technique and values. Others that use the first effect keep their culling.
void DrawBothFaces(const ombrel::scene::IMeshSceneNode* node);

/// "LightingZoneFactor" of every material of the mesh.
void SetMeshLightingZoneFactor(const ombrel::scene::IMeshSceneNode* mesh, const ombrel::core::vector3df& factor);
/// The cell of the baked interior shadow for the sun's step (0 to 63), and the share of the way to the next step.
/// Only what changed since the last call that remembered is written; `remember` makes this call the reference.
void SetMeshInteriorShadow(const ombrel::scene::IMeshSceneNode* mesh, int step, float fraction, bool remember);

/// The texture of a texture parameter, null when it has none.
ombrel::video::TexturePtr GetTextureParameter(const ombrel::video::CMaterial& material, std::string_view name);
inline void SetTextureParameter(ombrel::video::CMaterial& material, std::string_view name,
                                const ombrel::video::TexturePtr& texture)
{
    SetMaterialParameterTexture(&material, texture, name);
}

}  // namespace car_materials
