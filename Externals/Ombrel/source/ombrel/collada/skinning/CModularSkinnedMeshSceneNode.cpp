/*
 * Connects the modular figure to the scene: its categories are written and read as enumerated
 * attributes, and a preparation pass draws placeholders for batching. The pass is queued as a
 * special render entry. When that entry is rendered, each category's options are built and
 * measured, their equal materials are grouped, and one placeholder per group is drawn and handed
 * to the mesh. The mesh then chooses among them anew.
 */
#include "ombrel/collada/skinning/CModularSkinnedMeshSceneNode.h"

#include "ombrel/collada/skinning/DeformedOutput.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

using namespace video;

// Marks the entry that `registerPreparation` queues, so that `renderInternal` can tell it from
// those it passes to the base class.
constexpr int32_t kPreparationEntry = -1;
constexpr const char* kNoOptionLiteral = "not used (-1)";

/// The largest counts among a category's buffers whose materials are equal.
struct SMaterialGroup
{
    scene::MaterialPtr material;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

void addToGroups(std::vector<SMaterialGroup>& groups, const scene::MaterialPtr& material,
                 const scene::CMeshBuffer& buffer)
{
    // Compares parameters and not pointers, so that options with separate but equal materials
    // share one placeholder.
    auto group = std::ranges::find_if(groups, [&](const SMaterialGroup& each) {
        return CompareMaterialParameters(*each.material, each.material->getTechnique(), *material,
                                         material->getTechnique());
    });
    if (group == groups.end())
        group = groups.insert(groups.end(), SMaterialGroup{material});
    // The two maxima are taken separately and may come from different buffers: 500 vertices with
    // 900 indices and 400 with 1200 give room for 500 and 1200.
    group->vertexCount = std::max(group->vertexCount, buffer.getVertexStreams()->getVertexCount());
    group->indexCount = std::max(group->indexCount, buffer.getPrimitiveStream().indexCount);
}

std::vector<SMaterialGroup> collectGroups(const CModularSkinnedMesh& figure, uint32_t category)
{
    std::vector<SMaterialGroup> groups;
    for (uint32_t option = 0; option < figure.getOptionCount(category); ++option)
    {
        // Each option is built just to be measured and is released at the end of its turn; the
        // groups keep only the materials. This makes the pass costly for categories with many
        // options.
        const auto mesh = figure.buildOption(category, static_cast<int>(option));
        for (uint32_t index = 0; mesh && index < mesh->getMeshBufferCount(); ++index)
        {
            if (const scene::MaterialPtr material = mesh->getMaterial(index))
                addToGroups(groups, material, *mesh->getMeshBuffer(index));
        }
    }
    return groups;
}

scene::MeshBufferPtr drawPlaceholder(IVideoDriver& driver, const SMaterialGroup& group)
{
    const auto streams = CVertexStreams::allocateFromMask(detail::getTechniqueAttributes(group.material.get()));
    const auto vertices = driver.createBuffer({.usage = E_BUFFER_USAGE::None});
    const auto indices = driver.createBuffer({.type = E_BUFFER_TYPE::Index, .usage = E_BUFFER_USAGE::None});
    // `setStreams` gives the bytes for one vertex. At 32 bytes, 500 vertices take 16000 bytes and
    // 1200 indices take 2400, so a single block of 16000 zeros can fill both buffers.
    const uint32_t vertexBytes = streams->setStreams(vertices) * group.vertexCount;
    const uint32_t indexBytes = group.indexCount * sizeof(uint16_t);
    std::vector<std::byte> zeros(std::max(vertexBytes, indexBytes));
    vertices->reset(vertexBytes, zeros.data());
    // With all indices at 0, each triangle collapses into one point, so the draw takes up its full
    // size without showing anything.
    indices->reset(indexBytes, zeros.data());
    streams->setVertexCount(group.vertexCount);
    streams->updateFlags();

    const auto placeholder =
        makeCounted<scene::CMeshBuffer>(streams, CPrimitiveStream{indices, 0, group.indexCount, 0, group.vertexCount,
                                                                  E_INDEX_TYPE::U16, EPT_TRIANGLES});
    driver.setMaterial(group.material);
    driver.drawMeshBuffer(placeholder);

    // The contents are needed for the draw alone. What is returned keeps its layout and identity
    // but no vertices or indices.
    vertices->reset(0, nullptr);
    indices->reset(0, nullptr);
    streams->setVertexCount(0);
    return placeholder;
}

}  // namespace

void CModularSkinnedMeshSceneNode::writeAttributes(io::IAttributes* out,
                                                   const io::SAttributeExchangeOptions* options) const
{
    CSkinnedMeshSceneNode::writeAttributes(out, options);
    const CModularSkinnedMesh& mesh = getModularMesh();
    for (uint32_t category = 0; out && category < mesh.getCategoryCount(); ++category)
    {
        std::vector<const char*> literals;
        // The number of names so far is also the next option's index, and the null name past the
        // last option ends the loop.
        while (const char* name = mesh.getOptionName(category, static_cast<int>(literals.size())))
            literals.push_back(name);
        // The list must end with null, as no count is passed along.
        literals.insert(literals.end(), {kNoOptionLiteral, nullptr});
        const char* selected = mesh.getOptionName(category, mesh.getCategoryOption(category));
        out->addEnum(mesh.getCategoryName(category), selected ? selected : kNoOptionLiteral, literals.data());
    }
}

void CModularSkinnedMeshSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    CSkinnedMeshSceneNode::readAttributes(in, options);
    CModularSkinnedMesh& mesh = getModularMesh();
    for (uint32_t category = 0; in && category < mesh.getCategoryCount(); ++category)
    {
        const char* literal = in->getEnum(mesh.getCategoryName(category));
        // A missing attribute is treated like the literal for no option: it matches no URL, so
        // `findOption` gives `kNoOption` and the category is emptied.
        mesh.setCategoryOption(category, mesh.findOption(category, literal ? literal : kNoOptionLiteral), true);
    }
}

bool CModularSkinnedMeshSceneNode::registerPreparation(uint32_t part)
{
    // Without a scene manager nothing is queued, yet the result is the same.
    if (scene::CSceneManager* manager = getSceneManager())
        manager->addToRenderList(*this, part, nullptr, kPreparationEntry, scene::ERL_AUTOMATIC);
    return true;
}

void CModularSkinnedMeshSceneNode::renderInternal(int32_t data)
{
    if (data == kPreparationEntry)
        drawPreparation();
    else
        CSkinnedMeshSceneNode::renderInternal(data);
}

void CModularSkinnedMeshSceneNode::drawPreparation()
{
    // Drawing needs a driver, which is why this work waits for a render entry.
    IVideoDriver* driver = getVideoDriver();
    if (!driver)
        return;
    CModularSkinnedMesh& mesh = getModularMesh();
    for (uint32_t category = 0; category < mesh.getCategoryCount(); ++category)
    {
        for (const SMaterialGroup& group : collectGroups(mesh, category))
            mesh.setCategoryPlaceholder(category, group.material, drawPlaceholder(*driver, group));
    }
    // Comes after the loop, since new placeholders are not looked at before. The buffers
    // themselves follow at the next rebuild.
    mesh.refreshPlaceholders();
}

}  // namespace ombrel::collada
