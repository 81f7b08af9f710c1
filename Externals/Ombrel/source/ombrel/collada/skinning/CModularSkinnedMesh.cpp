/*
 * Keeps one slot for each category with the chosen option's mesh, and answers queries about the
 * buffers that are merged from these meshes. A change of option builds a new mesh through a
 * factory of its own, picks a placeholder by the mesh's first material and marks the buffers as
 * out of date. The rebuild itself runs at once or at the next registration, and clears the mark.
 * Buffer indices refer to the merged list, so they hold only until the next rebuild, while
 * animation and bounds go through the slots' meshes.
 */
#include "ombrel/collada/skinning/CModularSkinnedMesh.h"

#include "ombrel/collada/CForwardingColladaFactory.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

/// Keeps the options' vertices in main memory, where merging reads them, and gives them no outputs of their own.
class CModularSkinnedMeshFactory final : public CForwardingColladaFactory
{
public:
    using CForwardingColladaFactory::CForwardingColladaFactory;
    using CForwardingColladaFactory::isSharingProcessBuffer;

    SBufferSettings getMeshVertexBufferSettings(const Database&, const SGeometry&) override { return kGeometry; }
    SBufferSettings getMeshIndexBufferSettings(const Database&, const SGeometry&) override { return kGeometry; }
    SBufferSettings getControllerVertexBufferSettings(const Database&, const SController&) override { return kOutput; }
    SBufferSettings getSkinVertexBufferSettings(const Database&, const SModularSkinInstance&) override
    {
        return kOutput;
    }
    bool isSharingProcessBuffer(const Database&, const SGeometry&) override { return true; }
    bool isSharingProcessBuffer(const Database&, const SController&) override { return true; }
    bool isSharingProcessBuffer(const Database&, const SModularSkinInstance&) override { return true; }

private:
    static constexpr SBufferSettings kGeometry{video::E_BUFFER_USAGE::None, 0, video::EBBF_DEFAULT};
    static constexpr SBufferSettings kOutput{video::E_BUFFER_USAGE::None, 2, 0};
};

}  // namespace

CModularSkinnedMesh::CModularSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver& driver,
                                         const SModularSkinInstance& record, CRootSceneNode& root, bool sharing,
                                         const SBufferSettings& settings, bool mergeAllowed)
    : ISkinnedMesh(database), m_record(record), m_driver(driver), m_root(root),
      m_optionFactory(std::make_unique<CModularSkinnedMeshFactory>(database.getFactory())),
      m_categories(record.categories.size() + record.furtherSlots), m_isMergeAllowed(mergeAllowed)
{
    // Goes over the described categories only, so the further slots start empty. The rebuild is
    // put off each time, and `initProcessing` then does a single one for all the defaults. A
    // default URL that matches no option gives `kNoOption`, which the slot already holds, so the
    // call changes nothing.
    for (uint32_t category = 0; category < getCategoryCount(); ++category)
        setCategoryOption(category, findOption(category, record.categories[category].defaultUrl.view()), false);
    initProcessing(driver, sharing, settings);
}

CModularSkinnedMesh::~CModularSkinnedMesh() = default;

const char* CModularSkinnedMesh::getCategoryName(uint32_t category) const
{
    return category < getCategoryCount() ? m_record.categories[category].name.c_str() : nullptr;
}

uint32_t CModularSkinnedMesh::getOptionCount(uint32_t category) const
{
    return category < getCategoryCount() ? m_record.categories[category].options.size() : 0;
}

const SMeshInstance* CModularSkinnedMesh::getOptionInstance(uint32_t category, int option) const
{
    // The sign is tested first, so that `kNoOption` is never taken for a large unsigned index.
    const bool exists = option >= 0 && static_cast<uint32_t>(option) < getOptionCount(category);
    return exists ? m_record.categories[category].options[option].instance.get() : nullptr;
}

const char* CModularSkinnedMesh::getOptionName(uint32_t category, int option) const
{
    const SMeshInstance* instance = getOptionInstance(category, option);
    return instance ? instance->url.c_str() : nullptr;
}

int CModularSkinnedMesh::findOption(uint32_t category, std::string_view url) const
{
    // The names serve as the end mark: `getOptionName` gives null past the last option, or at once
    // for an unknown category.
    for (int option = 0; const char* name = getOptionName(category, option); ++option)
    {
        if (name == url)
            return option;
    }
    return kNoOption;
}

int CModularSkinnedMesh::getCategoryOption(uint32_t category) const
{
    // Checks against the slots and not the described categories, since the further slots can be
    // asked for too.
    return category < m_categories.size() ? m_categories[category].option : kNoOption;
}

boost::intrusive_ptr<CSkinnedMesh> CModularSkinnedMesh::buildOption(uint32_t category, int option) const
{
    const SMeshInstance* instance = getOptionInstance(category, option);
    // A database over the same file but with the option factory, so that the mesh's buffers get
    // the settings for merging instead of those of the figure's own factory.
    const CColladaDatabase database(getDatabase().getResFile(), m_optionFactory.get());
    const auto mesh = instance ? database.constructControllerInstance(m_driver, *instance, m_root) : nullptr;
    // Null both for an unknown option and for an instance that turns out to be another kind of
    // mesh.
    return boost::dynamic_pointer_cast<CSkinnedMesh>(mesh);
}

void CModularSkinnedMesh::setCategoryOption(uint32_t index, int option, bool rebuildNow)
{
    // Choosing the current option again costs nothing and causes no rebuild.
    if (index >= m_categories.size() || m_categories[index].option == option)
        return;
    SCategory& category = m_categories[index];
    category.mesh = buildOption(index, option);
    // When the build fails, the slot records `kNoOption` and not the option asked for, so a later
    // call with the same option tries again.
    category.option = category.mesh ? option : kNoOption;
    // Has to follow the change of mesh, since the choice depends on the new mesh's first material.
    choosePlaceholder(category);

    // Must be set before `preRegister`, whose rebuild returns early without it.
    m_isRebuildDue = true;
    if (rebuildNow)
        preRegister();
    fixProcessingState(true);
}

void CModularSkinnedMesh::resizeCategories(uint32_t count, bool rebuildNow)
{
    // Slots that are cut off may still have parts in the buffers, so shrinking calls for a
    // rebuild. Growing only adds empty slots: from 5 to 7 leaves the buffers valid, from 5 to 4
    // does not. A rebuild that was already due stays due.
    m_isRebuildDue = m_isRebuildDue || count < m_categories.size();
    m_categories.resize(count);
    if (rebuildNow)
        rebuild();
}

scene::MaterialPtr CModularSkinnedMesh::getCategoryMaterial(uint32_t category) const
{
    for (const SModularBuffer& buffer : m_buffers)
    {
        // One buffer can serve several categories, so the search goes through the parts and stops
        // at the first buffer with a part of this category.
        if (std::ranges::count(buffer.parts, category, &SPart::category) != 0)
            return buffer.material;
    }
    return nullptr;
}

void CModularSkinnedMesh::setCategoryPlaceholder(uint32_t category, const scene::MaterialPtr& material,
                                                 scene::MeshBufferPtr buffer)
{
    if (category >= m_categories.size())
        return;
    auto& placeholders = m_categories[category].placeholders;
    // Removes the entry for the same material first, so that each material has at most one
    // placeholder and the newest wins. The slot's current choice stays as it is until
    // `choosePlaceholder` runs again.
    std::erase_if(placeholders, [&](const auto& entry) { return entry.first == material; });
    placeholders.emplace_back(material, std::move(buffer));
}

void CModularSkinnedMesh::choosePlaceholder(SCategory& category)
{
    // Cleared first, so that a mesh without a matching entry does not keep the placeholder of the
    // previous option.
    category.placeholder = nullptr;
    const scene::MaterialPtr material = category.mesh ? category.mesh->getMaterial(0) : nullptr;
    for (const auto& [known, placeholder] : category.placeholders)
    {
        if (known == material)
            category.placeholder = placeholder;
    }
}

void CModularSkinnedMesh::refreshPlaceholders()
{
    std::ranges::for_each(m_categories, &choosePlaceholder);
    // The rebuild decides which parts are skinned into a placeholder, so a new choice has no
    // effect before it.
    m_isRebuildDue = true;
}

scene::MeshBufferPtr CModularSkinnedMesh::getMeshBuffer(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].meshBuffer : nullptr;
}

scene::MaterialPtr CModularSkinnedMesh::getMaterial(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].material : nullptr;
}

scene::AttributeMapPtr CModularSkinnedMesh::getMaterialVertexAttributeMap(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].attributeMap : nullptr;
}

void CModularSkinnedMesh::setMaterial(uint32_t index, const scene::MaterialPtr& material,
                                      const scene::AttributeMapPtr& map)
{
    if (index >= m_buffers.size())
        return;
    // Applies to the current buffer only: a rebuild makes the list anew and takes the materials
    // from the parts again.
    m_buffers[index].material = material;
    m_buffers[index].attributeMap = map;
}

void CModularSkinnedMesh::setProcessing(bool on)
{
    // Without a lasting output the vertices have to be supplied for each draw, so there is no
    // finished result to fall back on.
    if (!hasLastingOutput() || on == isProcessing())
        return;
    setEnabled(on);
    restartProcessing();
}

bool CModularSkinnedMesh::hasLastingOutput() const
{
    // One such buffer is enough for the whole figure to count as switchable.
    return std::ranges::any_of(m_buffers, &SModularBuffer::hasLastingOutput);
}

bool CModularSkinnedMesh::isBufferProcessedOnCPU(uint32_t index) const
{
    // The index must be below the buffer count; it is not checked here. One part on the CPU is
    // enough for the answer to be true.
    return std::ranges::any_of(m_buffers[index].parts, [](const SPart& part) { return part.mesh->isProcessedOnCPU(); });
}

void CModularSkinnedMesh::onAnimate(float timeMs)
{
    ISkinnedMesh::onAnimate(timeMs);
    for (const SCategory& category : m_categories)
    {
        // The option meshes are not scene nodes' meshes of their own here, so the time has to be
        // passed on to them.
        if (category.mesh)
            category.mesh->onAnimate(timeMs);
    }
}

core::aabbox3df CModularSkinnedMesh::computeBoundingBox() const
{
    core::aabbox3df box;
    for (const SCategory& category : m_categories)
    {
        if (!category.mesh)
            continue;
        // Discards the part's stored box first, so that the union is made from boxes computed
        // anew. Empty categories add nothing.
        category.mesh->invalidateBoundingBox();
        box.addInternalBox(category.mesh->getBoundingBox());
    }
    return box;
}

}  // namespace ombrel::collada
