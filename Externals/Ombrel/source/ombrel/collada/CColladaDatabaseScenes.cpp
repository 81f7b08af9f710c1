/*
 * Builds node trees from scene and node records. A root node is made first, then constructNode
 * walks the instances and children of a record depth first, and CInstanceBuilder turns one
 * instance entry into the node that shows it. Instances can lead back to constructNode, through an
 * instanced node or the nodes of a level tree, so guards on the file and on the record stop
 * endless recursion. The root is passed down the whole way to collect what is registered, and is
 * finalised once its nodes have been added.
 */
#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/CScopedConstruction.h"
#include "ombrel/collada/nodes/CLODMeshSceneNode.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/collada/records/ModularSkinRecords.h"
#include "ombrel/scene/lod/CLODSceneNode.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::collada
{
namespace
{

using scene::SceneNodePtr;

// The mask has 32 bits, and a shift by 32 or more is undefined, so levels from 32 up count as
// selected only when all bits are set. Mask 5 selects levels 0 and 2.
bool isSelected(SLevelSelection selection, uint32_t level)
{
    return level < 32 ? selection.mask >> level & 1 : selection.mask == UINT32_MAX;
}

/// The nodes that a tree shows at one level.
void collectLodLevel(int depth, int level, const scene::SLodNode& record, std::vector<SceneNodePtr>& nodes)
{
    // The depth counts down from the coarsest level at the root: with 3 levels the root stands for
    // level 2 and its children for level 1. A record at the wanted depth gives its representative.
    // A coarser one on the way gives its further nodes and hands over to its children.
    if (depth == level)
        return nodes.push_back(record.representative);
    nodes.insert(nodes.end(), record.nodes.begin(), record.nodes.end());
    for (const auto& child : record.children)
        collectLodLevel(depth - 1, level, *child, nodes);
}

/// A tree with one group of nodes for each selected level of `full`.
SceneNodePtr restrictLodTree(scene::CLODSceneNode& full, SLevelSelection selection,
                             boost::intrusive_ptr<scene::ILODSelector> variant)
{
    const auto restricted = makeCounted<scene::CLODSceneNode>(std::move(variant));
    const int coarsest = full.getSelector()->getLevelCount() - 1;
    scene::SLodNode* record = nullptr;
    for (int level = coarsest; level >= 0; --level)
    {
        if (!isSelected(selection, level))
            continue;
        // The coarsest selected level fills the root record, and each later one becomes the only
        // child of the record before it. Mask 5 on 3 levels puts level 2 at the root and level 0
        // below it, a chain of 2 records to go with a curve subset of 2 levels.
        record =
            record ? record->children.emplace_back(std::make_unique<scene::SLodNode>()).get() : &restricted->getRoot();
        // An empty node serves as parent of the group, because a record has one representative
        // while a level can show several nodes.
        record->representative = makeCounted<scene::CEmptySceneNode>();

        std::vector<SceneNodePtr> nodes;
        collectLodLevel(coarsest, level, full.getRoot(), nodes);
        for (const SceneNodePtr& node : nodes)
            record->representative->addChild(node);
    }
    restricted->build();
    return restricted;
}

/// Builds what the instances of one node record show.
class CInstanceBuilder
{
public:
    CInstanceBuilder(const CColladaDatabase& database, video::IVideoDriver& driver, const SNode& node,
                     CRootSceneNode& root)
        : m_database(database), m_factory(database.getFactory()), m_driver(driver), m_node(node), m_root(root)
    {
    }

    SceneNodePtr build(const SInstanceEntry& entry) const
    {
        switch (entry.kind)
        {
        case E_INSTANCE_KIND::Camera:
            return m_database.constructCamera(entry.as<SReferenceInstance>().url.getUrlId(), m_root);
        case E_INSTANCE_KIND::Controller:
        case E_INSTANCE_KIND::Geometry: return buildMeshNode(entry);
        case E_INSTANCE_KIND::Light: return buildLight(entry.as<SLightInstance>());
        case E_INSTANCE_KIND::ParticleSystem:
            return m_database.constructParticleSystem(m_driver, entry.as<SParticleSystemInstance>(), m_root);
        case E_INSTANCE_KIND::Node: return buildInstancedNode(entry.as<SReferenceInstance>());
        case E_INSTANCE_KIND::ScreenSprite:
            return m_database.constructScreenSprite(m_driver, entry.as<SScreenSpriteInstance>(), m_root);
        case E_INSTANCE_KIND::ForceField:
            return m_database.constructForceField(entry.as<SReferenceInstance>().url.getUrlId());
        case E_INSTANCE_KIND::ModularSkin: return buildModularSkin(entry.as<SModularSkinInstance>());
        case E_INSTANCE_KIND::LodMeshGroup: return buildLodMeshes(entry.as<SLodMeshInstance>());
        case E_INSTANCE_KIND::LodTree: return buildLodTree(entry.as<SLodTreeInstance>());
        case E_INSTANCE_KIND::Command: return buildCommand(entry.as<uint32_t>());
        // Kinds without a case give null, VisualScene among them, which constructScene handles
        // itself.
        default: return nullptr;
        }
    }

private:
    boost::intrusive_ptr<IMesh> buildMesh(const SInstanceEntry& entry) const
    {
        if (entry.kind == E_INSTANCE_KIND::Controller)
            return m_database.constructControllerInstance(m_driver, entry.as<SMeshInstance>(), m_root);
        if (entry.kind == E_INSTANCE_KIND::Geometry)
            return m_database.constructGeometryInstance(m_driver, entry.as<SMeshInstance>(), m_root);
        return nullptr;
    }

    SceneNodePtr buildMeshNode(const SInstanceEntry& entry) const
    {
        const auto mesh = buildMesh(entry);
        if (!mesh)
            return nullptr;

        const bool isSkinned = mesh->getMeshType() >= E_MESH_TYPE::Skinned;
        const SceneNodePtr node = isSkinned ? m_factory.createSkinnedMeshNode(m_database, mesh, m_node.extraData.get())
                                            : m_factory.createMeshNode(m_database, mesh, m_node.extraData.get());
        if (!node)
            return nullptr;
        node->setVisible(entry.as<SMeshInstance>().isVisible != 0);
        node->setRenderingLayer(entry.as<SMeshInstance>().renderingLayer);
        if (entry.kind == E_INSTANCE_KIND::Controller)
            node->setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
        return node;
    }

    SceneNodePtr buildLight(const SLightInstance& instance) const
    {
        const SceneNodePtr light = m_database.constructLight(instance.url.getUrlId(), m_root);
        if (light)
            light->setRenderingLayer(instance.renderingLayer);
        return light;
    }

    SceneNodePtr buildModularSkin(const SModularSkinInstance& instance) const
    {
        const auto mesh = m_factory.createModularSkinnedMesh(m_database, m_driver, instance, m_root);
        const SceneNodePtr node =
            mesh ? m_factory.createModularSkinnedMeshNode(m_database, mesh, m_node.extraData.get()) : nullptr;
        if (!node)
            return nullptr;
        node->setRenderingLayer(instance.renderingLayer);
        node->setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
        return node;
    }

    SceneNodePtr buildCommand(uint32_t index) const
    {
        const SCommand* command = m_database.getRoot().commands.at(index);
        return command ? m_factory.createCommandNode(m_database, m_driver, *command) : nullptr;
    }

    // The instanced node gets a root of its own from constructNodeScene, and that root is what
    // goes into the outer tree. Lights and cameras inside it are therefore registered with the
    // inner root, not with m_root.
    SceneNodePtr buildInstancedNode(const SReferenceInstance& instance) const
    {
        const CColladaDatabase source =
            instance.externalFile ? CColladaDatabase(m_database.getPathBeside(instance.externalFile.view()), &m_factory)
                                  : m_database;
        const auto scene = source.constructNodeScene(m_driver, source.findSceneNode(instance.url.getUrlId()));
        if (!scene)
            return nullptr;

        // Only an external file brings its own animation along here. For a node of the same file,
        // constructScene adds the animator to the outer root if its flags ask for one.
        if (instance.externalFile && m_factory.isLoadingExternalAnimations() && source.getRoot().hasAnimation())
            source.addAnimatorTo(*scene);
        if (!scene->getParticleSystems().empty())
            m_root.registerParticleSystem(*scene->getParticleSystems().front());
        return scene;
    }

    // Meshes are numbered by their position among the selected levels, not by level, because the
    // curve variant has just those levels left. Mask 5 on 3 levels puts level 0 at index 0 and
    // level 2 at index 1.
    SceneNodePtr buildLodMeshes(const SLodMeshInstance& instance) const
    {
        const SController* controller = m_database.findController(instance.curveUrl.getUrlId());
        const SLevelSelection selection = m_factory.getLodMeshSelection(m_database, m_node, instance);
        const auto curve = controller ? m_database.getCurveVariant(selection, *controller, m_root) : nullptr;
        if (!curve)
            return nullptr;

        const auto node = makeCounted<CLODMeshSceneNode>(curve);
        for (uint32_t level = 0, taken = 0; level < instance.levels.size(); ++level)
        {
            if (!isSelected(selection, level))
                continue;
            if (auto mesh = buildMesh(instance.levels[level]))
                node->addMesh(taken, std::move(mesh));
            // Counts a selected level even if it has no mesh. Otherwise the meshes after it would
            // shift against the levels of the curve.
            ++taken;
        }
        return node;
    }

    // Builds the complete tree first, even when some levels are not wanted, since restrictLodTree
    // picks its nodes out of it. In that case the full tree is only a source, and build is called
    // on the restricted one instead.
    SceneNodePtr buildLodTree(const SLodTreeInstance& instance) const
    {
        const SLevelSelection selection = m_factory.getLodTreeSelection(m_database, m_node, instance);
        const SController* controller = CColladaDatabase::getCurveController(instance);
        const auto curve = controller ? m_database.getCurve(*controller, m_root) : nullptr;
        if (!curve)
            return nullptr;

        const auto full = makeCounted<scene::CLODSceneNode>(curve);
        constructLodTree(instance, full->getRoot());
        // The variant is the same object as the curve when no level is left out, so comparing the
        // pointers is enough to see whether the tree must be restricted.
        if (const auto variant = m_database.getCurveVariant(selection, *controller, m_root); variant != curve)
            return restrictLodTree(*full, selection, variant);
        full->build();
        return full;
    }

    // Mirrors the tree of level records, with a new record for each child, owned by its parent. A
    // null representative is stored as it is, while further nodes that come out null are dropped.
    void constructLodTree(const SLodTreeInstance& level, scene::SLodNode& record) const
    {
        record.representative = m_database.constructNode(m_driver, &level.node, m_root);
        for (const SNode& further : level.furtherNodes)
            if (SceneNodePtr node = m_database.constructNode(m_driver, &further, m_root))
                record.nodes.push_back(std::move(node));
        for (const SLodTreeInstance::SChild& child : level.children)
            constructLodTree(*child.level, *record.children.emplace_back(std::make_unique<scene::SLodNode>()));
    }

    const CColladaDatabase& m_database;
    CColladaFactory& m_factory;
    video::IVideoDriver& m_driver;
    const SNode& m_node;
    CRootSceneNode& m_root;
};

}  // namespace

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructScene(video::IVideoDriver& driver,
                                                                      const std::string& fileName, uint32_t flags,
                                                                      CColladaFactory* factory)
{
    return CColladaDatabase(fileName, flags, factory).constructScene(driver, flags);
}

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructSceneFromFile(video::IVideoDriver& driver,
                                                                              const std::string& fileName,
                                                                              CColladaFactory* factory)
{
    return constructScene(driver, fileName, EBUILD_DEFAULT, factory);
}

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructNodeFromFile(video::IVideoDriver& driver,
                                                                             const std::string& fileName,
                                                                             std::string_view nodeId,
                                                                             CColladaFactory* factory)
{
    const CColladaDatabase database(fileName, factory);
    return database.constructNodeScene(driver, database.findSceneNode(nodeId));
}

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructScene(video::IVideoDriver& driver, uint32_t flags) const
{
    // Keyed on the file, so a scene file that leads back to itself gives null instead of nesting
    // without end. As a local, the guard still holds while the external scenes are loaded.
    const CScopedConstruction construction(m_file.get());
    const auto root = m_file && !construction.isRecursive() ? m_factory->createRootNode(*this) : nullptr;
    if (!root)
        return nullptr;

    // Not read again: the local holds references to the textures until the function returns, so
    // that they stay alive while the nodes are built.
    const auto textures = flags & EBUILD_ALL_TEXTURES ? loadTextures(driver) : std::vector<video::TexturePtr>();
    for (const SInstanceEntry& entry : getRoot().sceneInstances)
        if (entry.kind == E_INSTANCE_KIND::VisualScene)
            constructVisualScene(driver, getRoot().visualScenes.find(entry.as<SReferenceInstance>().url.getUrlId()),
                                 *root);
    root->finalizeScene();
    root->resolveLightParameterBindings();

    if ((flags & EBUILD_ANIMATOR) && getRoot().hasAnimation())
        addAnimatorTo(*root);
    root->loadExternalScenes(driver, flags);
    return root;
}

// Unlike constructScene, this adds no animator and loads no external scenes. A caller that wants
// animation adds it to the result, as buildInstancedNode does.
boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructNodeScene(video::IVideoDriver& driver,
                                                                          const SNode* node) const
{
    const auto root = node ? m_factory->createRootNode(*this) : nullptr;
    if (!root)
        return nullptr;
    root->addChild(constructNode(driver, node, *root));
    root->finalizeScene();
    return root;
}

void CColladaDatabase::constructVisualScene(video::IVideoDriver& driver, const SVisualScene* scene,
                                            CRootSceneNode& root) const
{
    if (!scene)
        return;
    root.setName(scene->name.view());
    for (const SNode& node : scene->nodes)
        root.addChild(constructNode(driver, &node, root));
}

SceneNodePtr CColladaDatabase::constructNode(video::IVideoDriver& driver, const SNode* record,
                                             CRootSceneNode& root) const
{
    // A node record that is reached again from within its own instances or children gives null at
    // that point, and the outer construction goes on.
    const CScopedConstruction construction(record);
    if (!record || construction.isRecursive())
        return nullptr;

    // With two or more instances no single one could stand in for the node, so the factory is not
    // even asked. With no instances the flag has no effect, as the loop does not run.
    const bool isReplaced =
        !record->billboard && record->instances.size() < 2 && m_factory->isNodeReplacedByInstance(*this, *record);
    SceneNodePtr node =
        record->billboard ? m_factory->createBillboardNode(*this, *record) : m_factory->createNode(*this, *record);
    if (!node)
        return nullptr;

    for (const SInstanceEntry& entry : record->instances)
    {
        const SceneNodePtr shown = CInstanceBuilder(*this, driver, *record, root).build(entry);
        // The replacement takes the place of the node created above, which is dropped, and the
        // alias ties the record's id to it. A command node never replaces: it is added as a child.
        if (shown && isReplaced && entry.kind != E_INSTANCE_KIND::Command)
        {
            root.addNodeAlias(record->id.view(), shown);
            node = shown;
        }
        else
            node->addChild(shown);
    }

    // Has to follow the instances: if one of them has replaced the node, the values of the record
    // and its children must go to the replacement, not to the dropped node.
    applyNodeRecord(*node, *record);
    for (const SNode& child : record->children)
        node->addChild(constructNode(driver, &child, root));
    return node;
}

}  // namespace ombrel::collada
