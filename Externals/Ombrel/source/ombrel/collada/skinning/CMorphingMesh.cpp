/*
 * Blends the positions and normals of a base mesh with those of weighted targets on the CPU. The
 * constructor loads the morph data and puts the base at the front of the target list,
 * `initProcessing` gives each buffer an output that borrows the base's other streams, and
 * `prepareBuffer` blends into it when it needs filling. An output is either lasting, and then
 * blended again only once it is marked stale, or pooled, and then given back by `finishBuffer`.
 * Until `initProcessing` has run there are no outputs, and preparing a buffer fails.
 */
#include "ombrel/collada/skinning/CMorphingMesh.h"

#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/resource/CDeferredBlockReader.h"
#include "ombrel/collada/skinning/DeformedOutput.h"

namespace ombrel::collada
{
namespace
{

constexpr uint32_t kMorphedAttributes = video::attributeMask(video::EVA_POSITION, video::EVA_NORMAL);
constexpr SBufferSettings kBaseSettings{video::E_BUFFER_USAGE::Stream, 2, 0};

// The controller's address is the key of the shared block, so the meshes of one controller find
// the same data. A block that does not load yields null.
std::shared_ptr<SMorphBlock> acquireMorph(CResFile& file, const SController& controller)
{
    return file.share<SMorphBlock>(&controller, [&] {
        SBlockData block = CDeferredBlockReader(file).load<SMorphData>(controller.getBlock());
        return block ? std::make_shared<SMorphBlock>(SMorphBlock{std::move(block)}) : nullptr;
    });
}

// Runs over the length of `destination`, so `source` must hold at least as many vectors.
void addWeightedVertex(std::span<core::vector3df> destination, std::span<const core::vector3df> source, float weight)
{
    for (size_t vertex = 0; vertex < destination.size(); ++vertex)
        destination[vertex] += source[vertex] * weight;
}

}  // namespace

CMorphingMesh::CMorphingMesh(const CColladaDatabase& database, video::IVideoDriver& driver,
                             const SController& controller, CRootSceneNode& root)
    : IMesh(database, controller.id.c_str()), m_root(&root), m_morph(acquireMorph(*database.getResFile(), controller))
{
    // Without data the target list stays empty, so `getBase` returns null and there are no
    // buffers.
    if (!m_morph)
        return;
    const SMorphData& data = m_morph->getData();
    // The base must come first, since `getBase` and `updateBaseWeight` take it from the front.
    // Target 0 of the data is therefore index 1 for `setWeight`.
    m_targets.push_back({detail::constructSourceMesh(database, driver, data.sourceUrl, root), 1.0f});
    for (uint32_t i = 0; i < data.targets.size(); ++i)
        m_targets.push_back(
            {database.constructGeometry(driver, database.getGeometry(data.targets[i])), data.weights[i]});
    // The base alone decides the number of buffers. A method that has checked its index against
    // this list may thus use `getBase()` without a null test.
    m_buffers.resize(getBase() ? getBase()->getMeshBufferCount() : 0);
}

CMorphingMesh::~CMorphingMesh()
{
    if (m_root)
        m_root->unregisterMorphingMesh(*this);
}

void CMorphingMesh::setWeight(uint32_t index, float weight)
{
    // The exchange stores the new weight and returns the old one, so setting the same weight again
    // does not cause another blend.
    if (index >= m_targets.size() || std::exchange(m_targets[index].weight, weight) == weight)
        return;
    for (SBuffer& buffer : m_buffers)
        buffer.isStale = true;
}

const SGeometryData* CMorphingMesh::getGeometryData() const
{
    return getBase() ? getBase()->getGeometryData() : nullptr;
}

scene::MeshBufferPtr CMorphingMesh::getMeshBuffer(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].output : nullptr;
}

scene::MaterialPtr CMorphingMesh::getMaterial(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].material : nullptr;
}

scene::AttributeMapPtr CMorphingMesh::getMaterialVertexAttributeMap(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].attributeMap : nullptr;
}

void CMorphingMesh::setMaterial(uint32_t index, const scene::MaterialPtr& material, const scene::AttributeMapPtr& map)
{
    if (index >= m_buffers.size())
        return;
    getBase()->setMaterial(index, material, map);
    m_buffers[index].material = material;
    m_buffers[index].attributeMap = map;
}

const core::aabbox3df& CMorphingMesh::getBoundingBox() const
{
    static constexpr core::aabbox3df kEmptyBox;
    return getBase() ? getBase()->getBoundingBox() : kEmptyBox;
}

void CMorphingMesh::initProcessing(video::IVideoDriver& driver, bool sharing, const SBufferSettings& settings)
{
    // The base has to be processed first, because the loop below takes its mesh buffers and their
    // streams.
    if (getBase())
        getBase()->initProcessing(driver, sharing, kBaseSettings);
    for (uint32_t index = 0; index < m_buffers.size(); ++index)
    {
        SBuffer& buffer = m_buffers[index];
        const scene::MeshBufferPtr base = getBase()->getMeshBuffer(index);
        if (!base)
            continue;
        if (!buffer.output)
            buffer.output = detail::createOutputBuffer(*base);
        // All streams but positions and normals are the base's own. Those two are detached, so
        // that the blend does not write into the vertices it reads from.
        detail::shareStreams(*buffer.output, *base, ~kMorphedAttributes);
        detail::detachStreams(*buffer.output, kMorphedAttributes);

        // A base without normals leaves only the positions to be stored.
        const uint32_t mask = kMorphedAttributes & base->getVertexStreams()->getMask();
        // When sharing, or when no lasting storage can be had, the flag stays false and
        // `prepareBuffer` requests storage each time.
        buffer.hasLastingOutput = !sharing && detail::provideLastingOutput(driver, *buffer.output, mask, settings);
        buffer.isStale = true;
        setBufferProcessed(index, buffer.hasLastingOutput);
    }
}

// Selects the attributes that a blend writes. A lasting output gets each morphed attribute it has,
// a pooled one only those its material reads. Positions are added to what the material reads, so a
// material that ignores normals gets positions alone.
uint32_t CMorphingMesh::getOutputMask(const SBuffer& buffer) const
{
    const uint32_t read =
        detail::getTechniqueAttributes(buffer.material.get()) | video::attributeMask(video::EVA_POSITION);
    return kMorphedAttributes & buffer.output->getVertexStreams()->getMask() & (buffer.hasLastingOutput ? ~0u : read);
}

IMesh::PrepareResult CMorphingMesh::prepareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver, uint32_t index)
{
    if (!getMeshBuffer(index))
        return PrepareResult::Failed;
    SBuffer& buffer = m_buffers[index];
    // The base is prepared before the blend reads its vertices. What it fills for a draw is
    // remembered, to be finished below.
    const bool baseIsPooled =
        detail::isToBeFilled(getBase()->prepareBuffer(stage, driver, index)) && stage == E_PREPARE_STAGE::Draw;

    PrepareResult result = PrepareResult::NoStorage;
    if (!buffer.hasLastingOutput)
        result = detail::requestOutput(stage, driver, *buffer.output, getOutputMask(buffer));
    // Reading the stale flag also clears it, so a lasting output is blended once per change of
    // weights, while a pooled one is blended whenever it has to be filled.
    if (buffer.hasLastingOutput ? std::exchange(buffer.isStale, false) : detail::isToBeFilled(result))
        blend(index);

    // The base's vertices are needed only during the blend, so its storage can go back before this
    // buffer is drawn.
    if (baseIsPooled)
        getBase()->finishBuffer(driver, index);
    return result;
}

void CMorphingMesh::finishBuffer(video::IVideoDriver& driver, uint32_t index)
{
    if (const SBuffer& buffer = m_buffers[index]; !buffer.hasLastingOutput)
        detail::releasePooledOutput(driver, *buffer.output, kMorphedAttributes);
}

// With normalized weights the base gets what the targets leave of 1: weights of 0.5 and 0.25 give
// it 0.25. Otherwise it counts fully, with 1. The loop stops before index 0, which is the base
// itself, and the target list must not be empty.
void CMorphingMesh::updateBaseWeight()
{
    float& base = m_targets.front().weight;
    base = 1.0f;
    for (size_t i = m_targets.size() - 1; i > 0 && m_morph->getData().isNormalized(); --i)
        base -= m_targets[i].weight;
}

void CMorphingMesh::blend(uint32_t index)
{
    updateBaseWeight();
    const video::CVertexStreams& output = *m_buffers[index].output->getVertexStreams();
    const auto addTargets = [&](video::E_VERTEX_ATTRIBUTE attribute, std::span<core::vector3df> sum) {
        detail::Vectors values(sum.size());
        for (const STarget& target : m_targets)
        {
            // Buffers are matched by index across the targets. Absent meshes and zero weights are
            // skipped before any vertices are read.
            const auto buffer = target.mesh && target.weight != 0.0f ? target.mesh->getMeshBuffer(index) : nullptr;
            if (buffer && detail::readVectors(*buffer->getVertexStreams(), attribute, values))
                addWeightedVertex(sum, values, target.weight);
        }
    };
    detail::writeVectors(output, getOutputMask(m_buffers[index]), 0, output.getVertexCount(), addTargets);
}

}  // namespace ombrel::collada
