/*
 * Finishes a scene file that has just been loaded and cached: it compares the version, links
 * records to the external files they name, and reads chosen on-demand blocks ahead. The links come
 * from the materials and from a recursive walk over the nodes of the visual scenes. Each external
 * file is attached to the referencing file before a pointer into it is stored, so that the pointer
 * stays valid. All of this runs inside `CResFileManager::load`, under its write lock.
 */
#include "ombrel/Log.h"
#include "ombrel/collada/records/SRootRecord.h"
#include "ombrel/collada/resource/CDeferredBlockReader.h"
#include "ombrel/collada/resource/CResFileManager.h"
#include "ombrel/io/IFileSystem.h"

namespace ombrel::collada
{
namespace
{

constexpr std::string_view kFormatVersion = "0,0,0,884";

// A mismatch is only logged, and preparation goes on as for a matching file.
void checkVersion(const CResFile& file)
{
    const Text& version = file.getRoot().version;
    if (version == kFormatVersion)
        return;
    log("- Error - Collada binary version check failed -----", ELL_WARNING);
    log("- Expected versions : 0,0,0,884", ELL_WARNING);
    log(file.getName().c_str(), ELL_WARNING);
    log(version.c_str(), ELL_WARNING);
    log("- The file will be loaded                         -", ELL_WARNING);
}

/// Reads blocks ahead of their use, while the file is open anyway.
class CPreloader
{
public:
    // The reader works on the source that the scene was loaded from, so preloading does not open
    // the file again.
    CPreloader(CResFile& file, const boost::intrusive_ptr<io::IReadFile>& source) : m_file(file), m_reader(file, source)
    {
    }

    void run(uint32_t flags)
    {
        const SRootRecord& root = m_file.getRoot();
        // Segments are preloaded only when the root's flag says that they are streamed and there
        // are animations to use them.
        const bool streamsSegments = (root.flags & SRootRecord::EF_STREAMED_SEGMENTS) && !root.animations.empty();
        if ((flags & EBUILD_PRELOAD_SEGMENTS) && streamsSegments && root.segmentTable)
            for (const SAnimationSegment& segment : root.segmentTable->segments)
                preload(segment.block);

        for (const SGeometry& geometry : root.geometries)
            if ((flags & EBUILD_PRELOAD_GEOMETRIES) && geometry.isDefined())
                preloadGeometry(*geometry.block);

        for (const SController& controller : root.controllers)
        {
            if ((flags & EBUILD_PRELOAD_SKINS) && controller.kind == E_CONTROLLER_KIND::Skin)
                preloadSkin(controller.getBlock());
            else if ((flags & EBUILD_PRELOAD_MORPHS) && controller.kind == E_CONTROLLER_KIND::Morph)
                preload(controller.getBlock());
        }
    }

private:
    void preload(const SOnDemandBlock& block) { m_file.addPreloadedBlock(block, m_reader.load(block)); }

    // A geometry block names further blocks for its vertices and indices, so it has to be read
    // before they can be. When it cannot be read, none of them is preloaded.
    void preloadGeometry(const SOnDemandBlock& block)
    {
        SBlockData data = m_reader.load<SGeometryData>(block);
        if (!data)
            return;
        preload(data.as<SGeometryData>().vertexBlock);
        for (const SPrimitiveGroup& group : data.as<SGeometryData>().groups)
            preload(group.indexBlock);
        // Handed over last, because the move empties `data`, which the lines above still read.
        m_file.addPreloadedBlock(block, std::move(data));
    }

    void preloadSkin(const SOnDemandBlock& block)
    {
        SBlockData data = m_reader.load<SSkinData>(block);
        // Without the skin's own block the places of its two influence blocks are unknown.
        if (!data)
            return;
        preload(data.as<SSkinData>().influenceStream);
        preload(data.as<SSkinData>().influenceLists);
        m_file.addPreloadedBlock(block, std::move(data));
    }

    CResFile& m_file;
    CDeferredBlockReader m_reader;
};

}  // namespace

void CResFileManager::prepareResFile(CResFile& file, uint32_t flags, const boost::intrusive_ptr<io::IReadFile>& source)
{
    checkVersion(file);

    // Only a material marked as external that also names a file is linked. The target is stored
    // under the address of its `effectUrl` field, so a later lookup must pass that very field and
    // not an equal text.
    for (const SMaterial& material : file.getRoot().materials)
        if (material.effectIndex == SMaterial::kExternalEffect && material.effectFile)
            if (const SRootRecord* external = openExternalFile(file, material.effectFile.c_str()))
                file.setExternalTarget(&material.effectUrl, external->effects.find(material.effectUrl.getUrlId()));

    for (const SVisualScene& scene : file.getRoot().visualScenes)
        for (const SNode& node : scene.nodes)
            resolveNodeExternals(file, node);

    // The only step that uses the build flags. A preloaded block waits in the file until its first
    // user takes it.
    CPreloader(file, source).run(flags);
}

const SRootRecord* CResFileManager::openExternalFile(CResFile& file, const char* name)
{
    // Opened with no flags, so the external file gets its own links but none of its blocks are
    // preloaded, whatever was asked for the referencing file.
    const boost::intrusive_ptr<CResFile> external = getExternalFile(file, name);
    // A shared file is turned down too, since the caller needs a root record to search.
    if (!external || external->getImage().isShared())
    {
        logf(ELL_ERROR, "File : [%s] not found", name);
        return nullptr;
    }
    file.addExternalFile(external);
    return &external->getRoot();
}

// Visits a node's instances before its children. The kind is tested first because the instance's
// data may be read as `SLodTreeInstance` only for that kind.
void CResFileManager::resolveNodeExternals(CResFile& file, const SNode& node)
{
    for (const SInstanceEntry& instance : node.instances)
        if (instance.kind == E_INSTANCE_KIND::LodTree)
            resolveInstanceExternals(file, instance.as<SLodTreeInstance>());
    for (const SNode& child : node.children)
        resolveNodeExternals(file, child);
}

// Links the curve of one level, then walks the nodes under it and the levels below. It calls
// `resolveNodeExternals` and is called by it, so LOD trees nested inside nodes of other LOD trees
// are reached as well.
void CResFileManager::resolveInstanceExternals(CResFile& file, const SLodTreeInstance& instance)
{
    if (!instance.curveFile.empty())
        if (const SRootRecord* external = openExternalFile(file, instance.curveFile.c_str()))
            file.setExternalTarget(&instance.curveUrl, external->controllers.find(instance.curveUrl.getUrlId()));

    resolveNodeExternals(file, instance.node);
    for (const SNode& node : instance.furtherNodes)
        resolveNodeExternals(file, node);
    for (const SLodTreeInstance::SChild& child : instance.children)
        resolveInstanceExternals(file, *child.level);
}

}  // namespace ombrel::collada
