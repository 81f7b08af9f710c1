/*
 * Edits materials, textures and nodes over scene subtrees, registers meshes for rendering, draws
 * textured quads and blends values. The parameter setters go through one template that looks a
 * name up and writes element 0, while the texture functions reach their materials by walking the
 * tree and testing for mesh nodes. The driver and the post effects come from RenderServices, and
 * the functions that need them return early when they are missing. The quad lists are shared by
 * the draw and clear functions, and a quad needs the streams that BuildScreenQuad makes before
 * DrawScreenQuad can show it.
 */
#include "Render/Nodes/MaterialUtils.h"

#include "Render/Nodes/RenderServices.h"
#include "Render/PostEffects/PostEffects.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/batch/CBatchMesh.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace ombrel;

namespace
{

// The id that a lookup gives for an absent name. Each lookup here is compared with it before the
// id is used to read or write a parameter.
constexpr uint16_t kNoParameter = video::IVideoDriver::kNoParameter;

// The list owns its quads, so clearing it also drops the texture and stream references that each
// quad holds.
std::vector<std::unique_ptr<ScreenQuad>> g_screenQuads;
std::vector<std::unique_ptr<ScreenQuad>> g_frameList;

/// Element 0 of a material's parameter, or of the driver's global one.
template <class T>
void SetParameter(video::CMaterial* material, std::string_view name, const T& value)
{
    if (material)
    {
        const uint16_t id = material->getParameterID(name);
        if (id != kNoParameter)
            material->setParameter(id, 0, value);
        // A material that lacks the name ends here too: the value does not fall through to the
        // global parameter, which other materials could read.
        return;
    }
    const video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (!driver)
        return;
    video::CGlobalMaterialParameterManager& globals = *driver->getGlobalParameterManager();
    const uint16_t id = globals.getParameterID(name);
    if (id != kNoParameter)
        globals.setParameter(id, 0, value);
}

// Decides by type code, covering plain collada, skinned collada and engine meshes.
// ForEachMeshMaterial uses it to pass over other nodes before it tries the cast to a mesh node.
bool IsMeshNode(const scene::ISceneNode& node)
{
    const scene::SceneNodeType type = node.getType();
    return type == collada::ESNT_COLLADA_MESH || type == collada::ESNT_COLLADA_SKINNED_MESH || type == scene::ESNT_MESH;
}

/// Calls `visit(material)` for each material of each mesh node of the subtree.
template <class Visit>
void ForEachMeshMaterial(scene::ISceneNode* node, Visit&& visit)
{
    if (!node)
        return;
    node->walk([&visit](scene::ISceneNode& each) {
        // Nodes of other kinds are passed over but still entered, since meshes may hang below a
        // plain group node.
        if (!IsMeshNode(each))
            return scene::E_WALK::Enter;
        const auto* meshNode = dynamic_cast<const scene::IMeshSceneNode*>(&each);
        const boost::intrusive_ptr<scene::IMesh> mesh = meshNode ? meshNode->getMesh() : nullptr;
        if (mesh)
            for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i)
                if (const ombrel::scene::MaterialPtr material = mesh->getMaterial(i))
                    visit(*material);
        return scene::E_WALK::Enter;
    });
}

/// Removes every node below `node` that `matches`, after walking its own subtree.
template <class Matches>
void RemoveMatching(scene::ISceneNode* node, const Matches& matches)
{
    if (!node)
        return;
    // Only children are tested, at each level of the recursion, so the node passed in stays even
    // if it would match.
    for (scene::ISceneNode* child : node->getChildren())
    {
        RemoveMatching(child, matches);
        if (matches(*child))
            child->remove();
    }
}

}  // namespace

void SetMaterialParameterInt(video::CMaterial* material, std::string_view name, int32_t value)
{
    SetParameter(material, name, static_cast<int>(value));
}

void SetMaterialParameterFloat(video::CMaterial* material, std::string_view name, float value)
{
    SetParameter(material, name, value);
}

void SetMaterialParameterVector2(video::CMaterial* material, std::string_view name, const core::vector2df& value)
{
    SetParameter(material, name, value);
}

void SetMaterialParameterVector3(video::CMaterial* material, std::string_view name, const core::vector3df& value)
{
    SetParameter(material, name, value);
}

void SetMaterialParameterVector4(video::CMaterial* material, std::string_view name, core::vector4d<float> value)
{
    SetParameter(material, name, value);
}

void SetMaterialParameterTexture(video::CMaterial* material, const video::TexturePtr& texture, std::string_view name)
{
    if (material && !texture)
        return;
    SetParameter(material, name, texture);
}

// A technique number is an index into one renderer's list, so the name check keeps it from being
// applied to a material of another renderer. The material must have a renderer. A technique that
// is already requested is not set again.
void SetMaterialTechnique(video::CMaterial* material, std::string_view rendererName, uint8_t technique)
{
    if (material && material->getRenderer()->getName() == rendererName &&
        material->getRequestedTechnique() != technique)
        material->setTechnique(technique);
}

int FindTechniqueIndex(const video::CMaterialRenderer& renderer, std::string_view name)
{
    const auto techniques = renderer.getTechniques();
    // The bound keeps the result below the kNoTechnique marker, so a found index can't be mistaken
    // for it. Unnamed techniques are passed over, and a search for an empty name therefore gives
    // -1.
    for (size_t i = 0; i < techniques.size() && i < video::IVideoDriver::kNoTechnique; ++i)
        if (!techniques[i].name.view().empty() && techniques[i].name.view() == name)
            return static_cast<int>(i);
    return -1;
}

// The wrap modes are set on the texture itself, not on the material, so other materials that share
// the texture change with it. The two numbers are cast unchecked and must be values of
// E_TEXTURE_CLAMP.
void SetNodeTextureWrap(scene::ISceneNode* node, std::string_view parameter, uint8_t wrapU, uint8_t wrapV)
{
    ForEachMeshMaterial(node, [&](video::CMaterial& material) {
        const uint16_t id = material.getParameterID(parameter);
        video::ITexture* texture = nullptr;
        // Three cases leave a material as it was: no such parameter, a value that can't be read as
        // a texture, and an empty slot.
        if (id == kNoParameter || !material.getParameter(id, 0, texture) || !texture)
            return;
        const video::TexturePtr held(texture);
        held->setWrap(video::E_TEXTURE_AXIS::S, static_cast<video::E_TEXTURE_CLAMP>(wrapU));
        held->setWrap(video::E_TEXTURE_AXIS::T, static_cast<video::E_TEXTURE_CLAMP>(wrapV));
        material.setParameter(id, 0, held);
    });
}

void SwapNodeTextures(scene::ISceneNode* node, const video::TexturePtr& oldTexture, const video::TexturePtr& newTexture,
                      std::string_view parameter)
{
    ForEachMeshMaterial(node, [&](video::CMaterial& material) {
        const uint16_t id = material.getParameterID(parameter);
        if (id == kNoParameter)
            return;
        // Starts as null and stays so when the read gives nothing; the test below then treats the
        // slot as empty and fills it.
        video::ITexture* current = nullptr;
        material.getParameter(id, 0, current);
        // Textures are compared by name, not by address, so two texture objects with one name
        // count as the same. A null new texture is written as it is, unlike in
        // SetMaterialParameterTexture, which ignores null for a material.
        if (!oldTexture || !current || current->getName() == oldTexture->getName())
            material.setParameter(id, 0, newTexture);
    });
}

void ReplaceDiffuseTexture(scene::ISceneNode* node, const video::TexturePtr& oldTexture,
                           const video::TexturePtr& newTexture)
{
    SwapNodeTextures(node, oldTexture, newTexture, "DiffSampler");
}

void LoadTexture(video::TexturePtr& out, std::string_view fileName, bool mipmaps, uint8_t minFilter, uint8_t magFilter)
{
    // Cleared first, so that a failed load can't leave the caller with the texture it held before.
    out = nullptr;
    video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (!driver)
        return;
    {
        // The option lives in its own block so that it covers this one request and not the texture
        // work that follows.
        const video::CScopedDriverOption mipmapping(*driver, video::EDO_CREATE_MIPMAPS, mipmaps);
        out = driver->getTextureManager()->getTexture(fileName);
    }
    if (!out)
        return;
    // The filters belong to the texture object, so a later call for the same texture with other
    // filters changes them for its earlier users as well.
    out->setMinFilter(static_cast<video::E_TEXTURE_FILTER>(minFilter));
    out->setMagFilter(static_cast<video::E_TEXTURE_FILTER>(magFilter));
}

scene::ISceneNode* FindFirstMeshNode(scene::ISceneNode* node)
{
    if (!node)
        return nullptr;
    // The order of types decides before the place in the tree: a skinned mesh is returned only
    // when there is no plain collada mesh anywhere the search reaches.
    for (const scene::SceneNodeType type :
         {collada::ESNT_COLLADA_MESH, collada::ESNT_COLLADA_SKINNED_MESH, scene::ESNT_MESH})
        if (const ombrel::scene::SceneNodePtr found = node->findChildByType(type))
            return found.get();
    return nullptr;
}

void FindChildByNameSubstring(ombrel::scene::SceneNodePtr& out, scene::ISceneNode* node, std::string_view text)
{
    out = nullptr;
    if (!node)
        return;
    // The loop does not stop at a match, so the last one wins: with children wheel_a, body and
    // wheel_b, the text wheel gives wheel_b. An empty text matches every name and gives the last
    // child.
    for (scene::ISceneNode* child : node->getChildren())
        if (std::string_view(child->getName()).find(text) != std::string_view::npos)
            out = child;
}

void RemoveLightNodes(scene::ISceneNode* node)
{
    RemoveMatching(node, [](const scene::ISceneNode& child) { return child.getType() == scene::ESNT_LIGHT; });
}

// An empty text is found in every name, so it would remove everything below the node. The node
// itself is kept.
void RemoveNodesByName(scene::ISceneNode* node, std::string_view text)
{
    RemoveMatching(node, [text](const scene::ISceneNode& child) {
        return std::string_view(child.getName()).find(text) != std::string_view::npos;
    });
}

void RemoveTextFromNodeNames(scene::ISceneNode* node, std::string_view text)
{
    if (!node || text.empty())
        return;
    // The walks start at the children, so the name of the node passed in is not changed.
    for (scene::ISceneNode* child : node->getChildren())
        child->walk([text](scene::ISceneNode& each) {
            // A copy, because the new name is put together from pieces of the old one. Cutting
            // lod_ from lod_car_lod_1 gives car_lod_1, as only the first occurrence goes.
            const std::string name = each.getName();
            if (const size_t at = name.find(text); at != std::string::npos)
                each.setName(name.substr(0, at) + name.substr(at + text.size()));
            return scene::E_WALK::Enter;
        });
}

void SetSubtreeID(int32_t id, scene::ISceneNode* node)
{
    if (!node)
        return;
    node->walk([id](scene::ISceneNode& each) {
        each.setID(id);
        return scene::E_WALK::Enter;
    });
}

void SetSubtreeUpdateEnabled(bool enabled, scene::ISceneNode* node)
{
    if (node)
        node->setSubtreeUpdateEnabled(enabled);
}

void ShowEnvironmentEffectNodes(scene::ISceneNode* node)
{
    if (!node)
        return;
    // Goes one level deep and leaves the node's own visibility alone, so a hidden parent is not
    // shown by this.
    for (scene::ISceneNode* child : node->getChildren())
        child->setVisible(true);
}

void TransferSkinnedMeshes(scene::ISceneNode* /*from*/, scene::ISceneNode* to, scene::ISceneNode* root)
{
    // A skinned mesh is updated by the root that it is bound to; binding it to another takes it from the first.
    auto* target = dynamic_cast<collada::CRootSceneNode*>(to);
    // The cast gives null when the target is null or is not a collada root, and then nothing is
    // registered.
    if (!target || !root)
        return;
    root->walk([target](scene::ISceneNode& each) {
        if (each.getType() != collada::ESNT_COLLADA_MESH)
            return scene::E_WALK::Enter;
        const auto* meshNode = dynamic_cast<const scene::IMeshSceneNode*>(&each);
        const auto mesh = boost::dynamic_pointer_cast<collada::IMesh>(meshNode ? meshNode->getMesh() : nullptr);
        // The node's type code does not settle whether its mesh is skinned; the mesh's own type
        // does, and only those meshes are registered.
        if (mesh && mesh->getMeshType() == collada::E_MESH_TYPE::Skinned)
            target->registerSkinnedMesh(*mesh);
        return scene::E_WALK::Enter;
    });
}

// Takes direct children only, and only the two collada mesh types; engine mesh nodes, which
// IsMeshNode accepts, are passed over here. Without a scene manager or a driver it does nothing.
void AddMeshChildrenToRenderList(scene::ISceneNode& node, int32_t value, int32_t pass)
{
    scene::CSceneManager* scene = node.getSceneManager();
    video::IVideoDriver* driver = node.getVideoDriver();
    if (!scene || !driver)
        return;
    for (scene::ISceneNode* child : node.getChildren())
    {
        const scene::SceneNodeType type = child->getType();
        if ((type != collada::ESNT_COLLADA_MESH && type != collada::ESNT_COLLADA_SKINNED_MESH) ||
            !child->isEffectivelyVisible() || !child->getParent()->isEffectivelyVisible())
            continue;
        const auto* meshNode = dynamic_cast<const scene::IMeshSceneNode*>(child);
        const auto mesh = boost::dynamic_pointer_cast<collada::IMesh>(meshNode ? meshNode->getMesh() : nullptr);
        if (!mesh)
            continue;
        // Called once per mesh, ahead of the per-buffer preparation, and even when no buffer ends
        // up in the list.
        mesh->preRegister();
        for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i)
        {
            const ombrel::scene::MaterialPtr material = mesh->getMaterial(i);
            if (!material || !mesh->getMeshBuffer(i))
                continue;
            // Each buffer is prepared for the register stage before it enters the list. The number
            // passed with it is one above its index, so buffer 0 goes in as 1 and buffer 2 as 3.
            mesh->prepareBuffer(collada::E_PREPARE_STAGE::Register, *driver, i);
            scene->addToRenderList(*child, static_cast<uint32_t>(value), material.get(), static_cast<int32_t>(i + 1),
                                   static_cast<scene::E_RENDER_LIST>(pass));
        }
    }
}

void BuildScreenQuad(VertexStreamsRef& streams, const ombrel::core::recti& rectangle, float scale, float size,
                     video::IVideoDriver* driver)
{
    struct QuadVertex
    {
        float x, y, z, u, v;
    };
    // The streams below describe this layout in bytes: three position floats fill bytes 0 to 11,
    // the texture coordinates start at 12, and the next vertex at 20. Padding or a new member
    // would make the driver read wrong values.
    static_assert(sizeof(QuadVertex) == 20);

    if (!driver)
        driver = RenderServices::Get().GetVideoDriver();
    if (!driver)
        return;
    // Reached only with a driver; without one the caller's streams stay as they were.
    streams = video::CVertexStreams::allocate(1);
    const boost::intrusive_ptr<video::IBuffer> buffer =
        driver->createBuffer({.type = video::E_BUFFER_TYPE::Vertex, .usage = video::E_BUFFER_USAGE::Static});
    streams->getStream(video::EVA_POSITION).bind(buffer, 0, video::EVCT_FLOAT, 3, sizeof(QuadVertex));
    streams->getStream(video::EVA_TEXCOORD0).bind(buffer, 12, video::EVCT_FLOAT, 2, sizeof(QuadVertex));
    streams->updateSharedBufferFlag();
    streams->setVertexCount(4);

    // The buffer needs its 80 bytes, four vertices of 20, before it can be mapped for writing.
    buffer->reset(4 * sizeof(QuadVertex), memory::allocateBlock(4 * sizeof(QuadVertex)));
    const video::MappedBufferRef mapped(buffer.get(), video::E_BUFFER_MAP_ACCESS::Write);
    if (!mapped)
        return;
    // Positions are scaled about the origin, not about the rectangle's centre, so its offset grows
    // too. With scale 2 and size 10, k is 2: the corner 100, 50 moves to 200, 100, and the texture
    // coordinates run from 0 to 2.
    const float k = scale * size / 10.0f;
    const auto left = static_cast<float>(rectangle.UpperLeft.X);
    const auto top = static_cast<float>(rectangle.UpperLeft.Y);
    const auto right = static_cast<float>(rectangle.LowerRight.X);
    const auto bottom = static_cast<float>(rectangle.LowerRight.Y);
    // Strip order: bottom right, top right, bottom left, top left. The first three corners make
    // one triangle and the last three the other, so swapping two rows would break the rectangle.
    const QuadVertex vertices[4] = {
        {k * right, k * bottom, 0.0f, scale, scale},
        {k * right, k * top, 0.0f, scale, 0.0f},
        {k * left, k * bottom, 0.0f, 0.0f, scale},
        {k * left, k * top, 0.0f, 0.0f, 0.0f},
    };
    std::memcpy(mapped.data(), vertices, sizeof(vertices));
}

void DrawScreenQuads()
{
    for (const std::unique_ptr<ScreenQuad>& quad : g_screenQuads)
        DrawScreenQuad(quad->texture, quad->rectangle, quad->streams);
}

void DrawScreenQuad(const video::TexturePtr& texture, const ombrel::core::recti& rectangle,
                    const VertexStreamsRef& streams)
{
    const PostEffects* effects = RenderServices::Get().GetPostEffects();
    const PostEffect* copy = effects ? effects->GetEffect() : nullptr;
    // All that the draw needs is checked before the 2D scene begins, so an early return can't
    // leave that scene open.
    if (!texture || !streams || !copy || !copy->GetMaterial())
        return;
    video::IVideoDriver& driver = texture->getDriver();
    driver.beginScene2D();
    const ombrel::scene::MaterialPtr material = copy->GetMaterial();
    // The texture is written into the effect's own material, which stays shared: it keeps this
    // texture after the draw, until another is set.
    SetMaterialParameterTexture(material.get(), texture, "texture0");
    driver.setMaterial(material);
    // The rectangle sets only the viewport here. The corners come from the streams, which must
    // hold four vertices in the strip order of BuildScreenQuad.
    driver.setViewport(rectangle);
    {
        // Batching is off for this one draw, and the block ends the option before the 2D scene is
        // closed.
        const video::CScopedDriverOption unbatched(driver, video::EDO_BATCHING, false);
        driver.draw(*streams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_STRIP, 0, 4));
    }
    driver.endScene2D();
}

void ClearScreenQuads()
{
    g_screenQuads.clear();
}

void ClearFrameList()
{
    g_frameList.clear();
}

void RebindMeshBuffers(scene::IMesh& mesh, bool withIndexBuffers, uint32_t vertexLimit, int mode)
{
    constexpr uint32_t kKeepClientData = video::EBBF_WAIT | video::EBBF_LOADED;
    constexpr uint32_t kDropClientData = video::EBBF_DROP_CLIENT_DATA | video::EBBF_WAIT;
    for (uint32_t i = 0; i < mesh.getMeshBufferCount(); ++i)
    {
        const scene::MeshBufferPtr buffer = mesh.getMeshBuffer(i);
        if (!buffer || !buffer->getVertexStreams())
            continue;
        const auto streams = buffer->getVertexStreams()->getStreams();
        // A mesh buffer above the limit drops its client data, unless the mode is 1. With a limit
        // of 1000 and mode 0, 1000 vertices keep it and 1001 drop it; with mode 1 both keep it.
        const uint32_t code =
            mode != 1 && buffer->getVertexStreams()->getVertexCount() > vertexLimit ? kDropClientData : kKeepClientData;
        // Only the first stream's buffer is bound; further streams matter only so far as they
        // share it.
        if (!streams.empty() && streams.front().buffer)
            streams.front().buffer->bind(code);
        const auto& indices = buffer->getPrimitiveStream().indexBuffer;
        // The index buffer follows the code chosen from the vertex count, so both keep or both
        // drop their client data.
        if (withIndexBuffers && indices && indices->getClientData())
            indices->bind(code);
    }
}

void RebindVertexBuffers(scene::CBatchMesh& mesh)
{
    constexpr uint32_t kDropClientData = video::EBBF_DROP_CLIENT_DATA | video::EBBF_WAIT;
    for (uint32_t i = 0; i < mesh.getMeshBufferCount(); ++i)
    {
        const scene::CBatchMesh::SBatch& batch = mesh.getBatch(i);
        // A batch is taken only when all its segments are static. One with a segment that is not
        // is left alone, since its buffer would otherwise be made static and lose its client data.
        if (batch.staticSegmentCount != batch.segments.size() || !batch.meshBuffer ||
            !batch.meshBuffer->getVertexStreams())
            continue;
        const auto streams = batch.meshBuffer->getVertexStreams()->getStreams();
        if (streams.empty() || !streams.front().buffer)
            continue;
        // The usage is set before the bind, so that the bind already finds the buffer marked as
        // static.
        streams.front().buffer->setUsage(video::E_BUFFER_USAGE::Static);
        streams.front().buffer->bind(kDropClientData);
    }
}

core::vector4d<float> InterpolateInRange(const core::vector4d<float>& from, const core::vector4d<float>& to, float x0,
                                         float x, float x1)
{
    // The equality test also guards the division below. It comes first, so an empty range gives
    // the start value even for an x above it.
    if (x < x0 || x0 == x1)
        return from;
    if (x > x1)
        return to;
    // Both ends are included: x0 gives 0 and x1 gives 1. For a range of 10 to 20, an x of 12.5
    // gives 0.25, so a component going from 2 to 6 becomes 3.
    const float t = (x - x0) / (x1 - x0);
    return {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t, from.Z + (to.Z - from.Z) * t,
            from.W + (to.W - from.W) * t};
}

core::quaternion QuaternionNlerp(core::quaternion a, const core::quaternion& b, float t, bool negate)
{
    // A quaternion and its negative stand for the same rotation, so the flip changes only the path
    // of the blend. The caller must choose it, usually when the dot product of the two is
    // negative; nothing here tests for that.
    if (negate)
        a = a * -1.0f;
    core::quaternion q(a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t, a.W + (b.W - a.W) * t);
    const float length = std::sqrt(q.dot(q));
    // Opposite inputs cancel out halfway: W of 1 and -1 at t 0.5 give length 0, and dividing by it
    // would spread invalid numbers. Otherwise the result has unit length, also for a t outside 0
    // to 1, which is not clamped.
    return length == 0.0f ? q : q * (1.0f / length);
}
