/*
 * Creates scene nodes by type or by name and hangs them under a parent. A name is first looked up
 * in kTypes, then the type goes to createNode, which builds the node with fixed default settings.
 * The same table answers the queries about types and names. Creating a node leaves the factory
 * unchanged, but a camera also changes the scene manager.
 */
#include "ombrel/scene/CDefaultSceneNodeFactory.h"

#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/scene/nodes/CMeshSceneNode.h"
#include "ombrel/scene/nodes/CSkyBoxSceneNode.h"
#include "ombrel/scene/terrain/CTerrainSceneNode.h"

namespace ombrel::scene
{
namespace
{

struct SSceneNodeTypePair
{
    SceneNodeType type;
    const char* name;
};

// Names are matched with case, so "skyBox" is found and "skybox" is not. A new type needs an entry
// here to be found by name, and a case in createNode to be made.
constexpr SSceneNodeTypePair kTypes[] = {
    {ESNT_CUBE, "cube"},       {ESNT_SPHERE, "sphere"},      {ESNT_TEXT, "text"},
    {ESNT_TERRAIN, "terrain"}, {ESNT_SKY_BOX, "skyBox"},     {ESNT_SHADOW_VOLUME, "shadowVolume"},
    {ESNT_MESH, "mesh"},       {ESNT_LIGHT, "light"},        {ESNT_EMPTY, "empty"},
    {ESNT_CAMERA, "camera"},   {ESNT_BILLBOARD, "billBoard"}};

// The vertex attributes that cube and sphere meshes are both created with.
constexpr uint32_t kShapeAttributes =
    attributeMask(video::EVA_POSITION, video::EVA_TEXCOORD0, video::EVA_NORMAL, video::EVA_COLOR0);
constexpr float kSphereRadius = 5.0f;
constexpr uint32_t kSphereSegments = 16;

constexpr uint32_t kTerrainAttributes = attributeMask(video::EVA_TEXCOORD1);
constexpr int kTerrainMaxLod = 17;
constexpr int kTerrainPatchSize = 17;

}  // namespace

SceneNodePtr CDefaultSceneNodeFactory::createNode(SceneNodeType type) const
{
    // The driver is dereferenced before the type is looked at, so the manager needs one even for
    // an empty node.
    video::IVideoDriver& driver = *m_manager.getVideoDriver();
    switch (type)
    {
    case ESNT_EMPTY: return makeCounted<CEmptySceneNode>();
    case ESNT_LIGHT: return makeCounted<CLightSceneNode>();
    // The node starts without a mesh.
    case ESNT_MESH: return makeCounted<CMeshSceneNode>(nullptr);
    // The sky box likewise starts with a default-constructed texture set.
    case ESNT_SKY_BOX: return makeCounted<CSkyBoxSceneNode>(driver, CSkyBoxSceneNode::STextures());
    case ESNT_CUBE: return makeCounted<CMeshSceneNode>(createCubeMesh(kShapeAttributes, driver));
    case ESNT_SPHERE:
        return makeCounted<CMeshSceneNode>(
            createSphereMesh(kShapeAttributes, driver, kSphereRadius, kSphereSegments, kSphereSegments));
    case ESNT_TERRAIN:
        return makeCounted<CTerrainSceneNode>(m_fileSystem, -1, kTerrainAttributes, kTerrainMaxLod, kTerrainPatchSize);
    case ESNT_CAMERA: {
        const auto camera = makeCounted<CCameraSceneNode>();
        // This happens before addSceneNode attaches the node, so the cullers hear of the camera
        // while it has no parent yet.
        m_manager.setCurrentCamera(camera);
        return camera;
    }
    default: return nullptr;
    }
}

SceneNodePtr CDefaultSceneNodeFactory::addSceneNode(SceneNodeType type, ISceneNode* parent)
{
    SceneNodePtr node = createNode(type);
    if (parent)
        parent->addChild(node);
    // Without a parent, nothing here but the returned pointer keeps the node, except for a camera,
    // which the manager holds as well.
    return node;
}

SceneNodePtr CDefaultSceneNodeFactory::addSceneNode(std::string_view typeName, ISceneNode* parent)
{
    for (const SSceneNodeTypePair& pair : kTypes)
        if (typeName == pair.name)
            return addSceneNode(pair.type, parent);
    // Null means that the name is unknown here or that its type is not made; callers cannot tell
    // the two apart.
    return nullptr;
}

size_t CDefaultSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    // Counts the table, including the types that createNode answers with null, so being listed
    // does not promise a node.
    return std::size(kTypes);
}

SceneNodeType CDefaultSceneNodeFactory::getCreateableSceneNodeType(size_t index) const
{
    // Valid indices run from 0 to the count less one; others give ESNT_UNKNOWN, so a loop may also
    // stop at that value.
    return index < std::size(kTypes) ? kTypes[index].type : ESNT_UNKNOWN;
}

const char* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(SceneNodeType type) const
{
    for (const SSceneNodeTypePair& pair : kTypes)
        if (pair.type == type)
            return pair.name;
    // Null, unlike an empty name, lets CSceneManager::getSceneNodeTypeName go on to its next
    // factory.
    return nullptr;
}

}  // namespace ombrel::scene
