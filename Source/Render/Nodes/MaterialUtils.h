#pragma once

#include "ombrel/core/quaternion.h"
#include "ombrel/core/rect.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/mesh/IMesh.h"
#include "ombrel/video/texture/TexturePtr.h"

#include "ombrel/video/material/CMaterial.h"

#include <boost/intrusive_ptr.hpp>

#include <string_view>

namespace ombrel::scene
{
class CBatchMesh;
class IMesh;
}  // namespace ombrel::scene
namespace ombrel::video
{
class CMaterial;
class CMaterialRenderer;
class CVertexStreams;
class IVideoDriver;
}  // namespace ombrel::video

using VertexStreamsRef = boost::intrusive_ptr<ombrel::video::CVertexStreams>;

// Shader parameters by name. With a material, element 0 of its parameter of that name; without one, the driver's
// global parameter of that name. A name that is absent changes nothing.

void SetMaterialParameterInt(ombrel::video::CMaterial* material, std::string_view name, int32_t value);
void SetMaterialParameterFloat(ombrel::video::CMaterial* material, std::string_view name, float value);
void SetMaterialParameterVector2(ombrel::video::CMaterial* material, std::string_view name,
                                 const ombrel::core::vector2df& value);
void SetMaterialParameterVector3(ombrel::video::CMaterial* material, std::string_view name,
                                 const ombrel::core::vector3df& value);
void SetMaterialParameterVector4(ombrel::video::CMaterial* material, std::string_view name,
                                 ombrel::core::vector4d<float> value);
/// A null texture is ignored for a material and clears a global parameter.
void SetMaterialParameterTexture(ombrel::video::CMaterial* material, const ombrel::video::TexturePtr& texture,
                                 std::string_view name);

/// Only when the material's renderer has exactly that name.
void SetMaterialTechnique(ombrel::video::CMaterial* material, std::string_view rendererName, uint8_t technique);
/// The first technique of that name; -1 when none has it.
int FindTechniqueIndex(const ombrel::video::CMaterialRenderer& renderer, std::string_view name);

// Textures over a subtree: the node and everything below it, whatever its kind.

void SetNodeTextureWrap(ombrel::scene::ISceneNode* node, std::string_view parameter, uint8_t wrapU, uint8_t wrapV);
/// Replaces "DiffSampler" where it holds a texture named as `oldTexture`, or nothing; a null old texture matches all.
void ReplaceDiffuseTexture(ombrel::scene::ISceneNode* node, const ombrel::video::TexturePtr& oldTexture,
                           const ombrel::video::TexturePtr& newTexture);
void SwapNodeTextures(ombrel::scene::ISceneNode* node, const ombrel::video::TexturePtr& oldTexture,
                      const ombrel::video::TexturePtr& newTexture, std::string_view parameter);
/// Finds or loads a texture with mipmaps or without, and sets its filters; null when it cannot be loaded.
void LoadTexture(ombrel::video::TexturePtr& out, std::string_view fileName, bool mipmaps, uint8_t minFilter,
                 uint8_t magFilter);

// Node searches and edits

/// A collada mesh node of the first code, else of the second, else an engine mesh node; null when there is none.
ombrel::scene::ISceneNode* FindFirstMeshNode(ombrel::scene::ISceneNode* node);
/// The last direct child whose name holds the text; null when none does.
void FindChildByNameSubstring(ombrel::scene::SceneNodePtr& out, ombrel::scene::ISceneNode* node, std::string_view text);
void RemoveLightNodes(ombrel::scene::ISceneNode* node);
/// Every node below whose name holds the text.
void RemoveNodesByName(ombrel::scene::ISceneNode* node, std::string_view text);
/// Cuts the first occurrence of the text out of the names of the nodes below.
void RemoveTextFromNodeNames(ombrel::scene::ISceneNode* node, std::string_view text);
void SetSubtreeID(int32_t id, ombrel::scene::ISceneNode* node);
void SetSubtreeUpdateEnabled(bool enabled, ombrel::scene::ISceneNode* node);
/// Shows again every direct child of a scene's environment-effect node, such as the lens effects' rainbow.
void ShowEnvironmentEffectNodes(ombrel::scene::ISceneNode* node);
/// Lets `to` update the skinned meshes below `root` that `from` updated.
void TransferSkinnedMeshes(ombrel::scene::ISceneNode* from, ombrel::scene::ISceneNode* to,
                           ombrel::scene::ISceneNode* root);

// Rendering support

/// Registers each buffer of the visible mesh children in a render list, with its material.
void AddMeshChildrenToRenderList(ombrel::scene::ISceneNode& node, int32_t value, int32_t pass);
/// Rectangles are in pixels of the current render target: left, top, right, bottom.
/// A four-vertex strip over the rectangle, positions scaled by scale x size / 10, texture coordinates 0 to scale.
/// A null driver means the game's.
void BuildScreenQuad(VertexStreamsRef& streams, const ombrel::core::recti& rectangle, float scale, float size,
                     ombrel::video::IVideoDriver* driver = nullptr);

/// A textured quad drawn after the scene.
struct ScreenQuad
{
    ombrel::video::TexturePtr texture;
    ombrel::core::recti rectangle;
    VertexStreamsRef streams;  ///< as BuildScreenQuad makes them
};

void DrawScreenQuads();
void DrawScreenQuad(const ombrel::video::TexturePtr& texture, const ombrel::core::recti& rectangle,
                    const VertexStreamsRef& streams);
void ClearScreenQuads();
void ClearFrameList();

/// Binds each buffer's vertex buffer, and with `withIndexBuffers` its index buffer that has client data.
void RebindMeshBuffers(ombrel::scene::IMesh& mesh, bool withIndexBuffers, uint32_t vertexLimit, int mode);
/// Makes the vertex buffers of a compiled batch mesh static and binds them.
void RebindVertexBuffers(ombrel::scene::CBatchMesh& mesh);

// Values

/// `from` below x0, `to` above x1, linear between; `from` when x0 = x1.
ombrel::core::vector4d<float> InterpolateInRange(const ombrel::core::vector4d<float>& from,
                                                 const ombrel::core::vector4d<float>& to, float x0, float x, float x1);
/// Normalised linear blend; a zero result stays zero.
ombrel::core::quaternion QuaternionNlerp(ombrel::core::quaternion a, const ombrel::core::quaternion& b, float t,
                                         bool negate);
