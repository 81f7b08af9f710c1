/*
 * Opens scene files through the file manager and looks up records in their root tables. A database
 * holds a counted reference to its file and hands it back to the manager when destroyed. Lookups
 * by id or index start from that file's root, or from an empty one when there is no file, while
 * the static getters start from a record's address and find the file it lies in.
 */
#include "ombrel/collada/CColladaDatabase.h"

#include "ombrel/collada/CColladaFactory.h"
#include "ombrel/collada/resource/CResFileManager.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

// Gives null for an empty name or when no manager exists. The cache-only bit is removed, so the
// manager never sees it from here.
boost::intrusive_ptr<CResFile> openResFile(const std::string& fileName, uint32_t flags)
{
    CResFileManager* manager = CResFileManager::getInstance();
    return manager && !fileName.empty() ? manager->getResFile(fileName, flags & ~EBUILD_ONLY_IF_CACHED) : nullptr;
}

/// The table of contents of the file that a record lies in. Records of a shared file belong to its dependant.
const SRootRecord* findOwningRoot(const void* record)
{
    const CResFile* file = CResFile::findOwner(record);
    return file ? &file->getRoot() : nullptr;
}

// The lookup goes by the address of the URL, so callers must pass the field inside the record; a
// copy would belong to no file.
template <class T>
const T* findExternalTarget(const Text& url)
{
    const CResFile* file = CResFile::findOwner(&url);
    return file ? file->getExternalTarget<T>(&url) : nullptr;
}

}  // namespace

CColladaDatabase::CColladaDatabase() : m_factory(&CColladaFactory::getDefault()) {}

CColladaDatabase::CColladaDatabase(const std::string& fileName, CColladaFactory* factory)
    : CColladaDatabase(fileName, 0, factory)
{
}

CColladaDatabase::CColladaDatabase(const std::string& fileName, uint32_t flags, CColladaFactory* factory)
    : CColladaDatabase(openResFile(fileName, flags), factory)
{
}

// A shared file is refused and leaves the database empty, since its records count as those of the
// file that depends on it.
CColladaDatabase::CColladaDatabase(boost::intrusive_ptr<CResFile> file, CColladaFactory* factory)
    : m_file(file && !file->getImage().isShared() ? std::move(file) : nullptr),
      m_factory(factory ? factory : &CColladaFactory::getDefault())
{
}

// Taking the argument by value makes self-assignment harmless. After the swap the old file sits in
// `other`, whose destructor returns it to the manager as usual.
CColladaDatabase& CColladaDatabase::operator=(CColladaDatabase other)
{
    std::swap(m_file, other.m_file);
    m_factory = other.m_factory;
    return *this;
}

CColladaDatabase::~CColladaDatabase()
{
    CResFileManager::release(std::move(m_file));
}

const std::string& CColladaDatabase::getFileName() const
{
    static const std::string kNoName;
    return m_file ? m_file->getName() : kNoName;
}

std::string CColladaDatabase::getPathBeside(std::string_view name) const
{
    const CResFileManager* manager = CResFileManager::getInstance();
    return m_file && manager ? manager->getPathBeside(*m_file, name) : std::string(name);
}

const SRootRecord& CColladaDatabase::getRoot() const
{
    // Zeroed storage serves as the root of an empty file, so the lookups need no check for a
    // missing file.
    alignas(SRootRecord) static constexpr std::byte kEmptyRoot[sizeof(SRootRecord)] = {};
    return m_file ? m_file->getRoot() : reinterpret_cast<const SRootRecord&>(kEmptyRoot);
}

const void* CColladaDatabase::findEntry(std::string_view id, uint32_t& kinds) const
{
    const void* found = nullptr;
    // After the first hit the remaining searches do nothing. With kinds 0x30 and an id found just
    // among the geometries, kinds ends as 0x20; on a miss it keeps its value.
    const auto search = [&](E_LIBRARY_KIND kind, const auto& library) {
        if (!found && (kinds & kind) && (found = library.find(id)))
            kinds = kind;
    };
    const SRootRecord& root = getRoot();
    search(ELK_ANIMATIONS, root.animations);
    search(ELK_ANIMATION_CLIPS, root.animationClips);
    search(ELK_IMAGES, root.images);
    search(ELK_EFFECTS, root.effects);
    search(ELK_MATERIALS, root.materials);
    search(ELK_GEOMETRIES, root.geometries);
    search(ELK_CONTROLLERS, root.controllers);
    search(ELK_VISUAL_SCENES, root.visualScenes);
    return found;
}

const SNode* CColladaDatabase::findSceneNode(std::string_view id) const
{
    const SVisualScene* scene = getVisualScene(0);
    return scene ? findNode(scene->nodes.span(), id) : nullptr;
}

const SAnimationSegment* CColladaDatabase::findAnimationSegment(int32_t timeMs) const
{
    if (!getRoot().segmentTable || getRoot().segmentTable->segments.empty())
        return nullptr;
    const Table<SAnimationSegment>& segments = getRoot().segmentTable->segments;
    const auto startsAfter = [](int32_t time, const SAnimationSegment& segment) { return time < segment.start; };
    // Relies on segments sorted by start. Searching from the second entry means that stepping back
    // lands on the first at the lowest. For starts 0, 1000 and 2000, time 1500 gives the segment
    // at 1000, and time -5 the one at 0.
    return std::upper_bound(segments.begin() + 1, segments.end(), timeMs, startsAfter) - 1;
}

const SMaterial* CColladaDatabase::findExternalMaterial(const std::string& fileName, std::string_view id) const
{
    if (!m_file)
        return nullptr;
    const CColladaDatabase external(CResFileManager::getInstance()->getResFile(*m_file, fileName));
    const SMaterial* material = external.findMaterial(id);
    // The local database gives up its file on return, so this file takes a reference to keep the
    // found material valid. Without a hit nothing is kept.
    if (material)
        m_file->addExternalFile(external.m_file);
    return material;
}

const SEffect* CColladaDatabase::getEffect(const SMaterial& material)
{
    // A marker index means the effect lies in another file and is reached by URL; other values
    // index the effects of the material's own file.
    if (material.effectIndex == SMaterial::kExternalEffect)
        return findExternalTarget<SEffect>(material.effectUrl);
    const SRootRecord* root = findOwningRoot(&material);
    return root ? root->effects.at(material.effectIndex) : nullptr;
}

const SImage* CColladaDatabase::getImage(const SSurface& surface)
{
    const SRootRecord* root = findOwningRoot(&surface);
    return root ? root->images.at(surface.imageIndex) : nullptr;
}

const SController* CColladaDatabase::getCurveController(const SLodTreeInstance& instance)
{
    return findExternalTarget<SController>(instance.curveUrl);
}

}  // namespace ombrel::collada
