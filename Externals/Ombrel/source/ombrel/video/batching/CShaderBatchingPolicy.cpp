/*
 * Merges draws that share one shader into batches. The constructor derives an interleaved vertex
 * layout from the shader's inputs, and the buffers, streams and attribute maps are all described
 * from it. createBatchMaterial finds or creates a material for the way the item's renderer binds
 * the shader and makes it current; isCompatibleWithBatch, and getBatchAttributeMap without an
 * argument, then refer to that current one. Texture transforms that appending applies to the
 * vertices are made neutral in the batch material.
 */
#include "ombrel/video/batching/CShaderBatchingPolicy.h"

#include "ombrel/core/UniqueName.h"
#include "ombrel/scene/mesh/CAppendMeshBuffer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/SInterleavedLayout.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

/// Whether two passes of one shader take each value from the same global, or from material parameters of one kind.
bool areBoundAlike(const CMaterialRenderer& a, uint8_t techniqueA, const CMaterialRenderer& b, uint8_t techniqueB)
{
    // Both maps list the shader's parameters in the same order, so equal places mean the same
    // parameter. Maps of different lengths count as different.
    const std::vector<uint16_t>& mapA = a.getPass(techniqueA).parameterMap;
    const std::vector<uint16_t>& mapB = b.getPass(techniqueB).parameterMap;
    return std::equal(mapA.begin(), mapA.end(), mapB.begin(), mapB.end(), [&](uint16_t entryA, uint16_t entryB) {
        // Globals match by the entry itself, and a global never matches a material parameter.
        // Material parameter ids belong to their renderer, so id 3 in one and id 5 in the other
        // still match if name, type and array size agree.
        if (!isMaterialParameterEntry(entryA) || !isMaterialParameterEntry(entryB))
            return entryA == entryB;
        const SShaderParameterDef& defA = a.getParameterDef(entryA);
        const SShaderParameterDef& defB = b.getParameterDef(entryB);
        return defA.name == defB.name && defA.valueType == defB.valueType && defA.arraySize == defB.arraySize;
    });
}

/// Of the setters, only the one for the parameter's value type has an effect.
void setNeutralTransform(CMaterial& material, uint16_t id, E_SHADER_PARAMETER_TYPE type)
{
    // An offset is added and a scale multiplied, so the values without effect are 0 and 1. The
    // four-component form below takes 1, 1 for the scale and 0, 0 for the offset.
    const float neutral = type == ESPT_TEXCOORD_OFFSET ? 0.0f : 1.0f;
    material.setParameter(id, core::CMatrix4<float>());
    material.setParameter(id, core::CMatrix3<float>());
    material.setParameter(id, core::vector4d<float>(1, 1, 0, 0));
    material.setParameter(id, core::vector3d<float>(neutral));
    material.setParameter(id, core::vector2d<float>(neutral, neutral));
}

/// Unlike copyParameterValue, this also copies the small matrices.
void copyValue(CMaterial& to, uint16_t toId, const CMaterial& from, uint16_t fromId)
{
    const SShaderParameterDef& def = from.getRenderer()->getParameterDef(fromId);
    if (def.valueType != ESPVT_FLOAT2X2 && def.valueType != ESPVT_FLOAT3X3)
    {
        copyParameterValue(to, toId, from, fromId);
        return;
    }
    std::vector<float> values(size_t{def.arraySize} * getComponentCount(def.valueType));
    from.getParameter(fromId, def.valueType, values.data(), 0);
    to.setParameterCvt(toId, def.valueType, values.data(), 0, def.arraySize);
}

}  // namespace

CShaderBatchingPolicy::CShaderBatchingPolicy(const IShader& shader)
    : m_shader(shader), m_parameters(getBindableParameters(shader))
{
    SInterleavedLayout layout;
    unsigned texCoordCount = 0;
    for (const SShaderVertexAttributeDef& def : shader.getVertexAttributes())
    {
        const E_VERTEX_ATTRIBUTE input = def.attribute;
        // Relies on the order of the enum: inputs from the skin weights onwards get no place in a
        // batch vertex, except the instance id.
        if (input >= EVA_SKIN_WEIGHTS && input != EVA_INSTANCE_ID)
            continue;
        const SVertexFormat format = getDefaultFormat(input);
        // Texture coordinates are renumbered in the order in which the shader lists them. If it
        // reads sets 1 and 3, the batch stores them as sets 0 and 1; input keeps the shader's
        // number and slot the batch's.
        const E_VERTEX_ATTRIBUTE slot = isTexCoord(input) ? texCoordAttribute(texCoordCount++) : input;
        m_layout.push_back({input, slot, format, layout.add(format.type, format.count)});
    }
    // Read after the loop, because each added element can widen the vertex.
    m_stride = layout.getStride();

    for (E_SHADER_STAGE stage : {ESS_VERTEX, ESS_FRAGMENT})
    {
        for (const SShaderParameterDef& parameter : shader.getParameters(stage))
            m_hasPerItemParameters = m_hasPerItemParameters || parameter.isInstanced();
    }
}

CShaderBatchingPolicy::~CShaderBatchingPolicy() = default;

bool CShaderBatchingPolicy::appendItem(const core::SBatchItem& item, const core::SBatchDestination& batch,
                                       const core::CMatrix4<float>& transformation) const
{
    if (item.primitives && batch.primitives && batch.primitives->indexBuffer)
    {
        // The shift from the item's vertex numbers to the batch's, which can be negative: vertices
        // that start at 100 in the item and at 40 in the batch give -60, so index 103 becomes 43.
        const auto baseVertex = static_cast<int32_t>(batch.firstVertex - item.firstVertex);
        if (core::batchIndices(*item.primitives, item.firstPrimitive, item.endPrimitive, *batch.primitives,
                               batch.firstTriangle, baseVertex) == 0)
            return false;
    }
    // Streams missing on either side count as success, so indices can be appended alone. When
    // copying the vertices fails, the indices have already been written.
    return !item.streams || !batch.streams || core::batchVertices(item, batch, transformation, true, true, true);
}

bool CShaderBatchingPolicy::isAppliedToVertices(size_t place) const
{
    // The place counts along m_parameters, which runs parallel to a pass's parameter map.
    const SShaderParameterId parameter = m_parameters[place];
    if (parameter.stage != ESS_VERTEX || !isTexCoordTransform(parameter.getDef(m_shader).type))
        return false;
    for (size_t input = 0; input < m_shader.getVertexAttributes().size(); ++input)
    {
        const auto links = m_shader.getVertexAttributeLinks(input);
        // The first input linked to the parameter decides. A transform linked to no input counts
        // as not applied, so copyParameters keeps the item's value for it.
        if (std::find(links.begin(), links.end(), parameter.index) != links.end())
            return isTexCoord(m_shader.getVertexAttributes()[input].attribute);
    }
    return false;
}

bool CShaderBatchingPolicy::canBatchExactly(const CVertexStreams& streams, const CVertexAttributeMap* attributeMap,
                                            const CMaterial& material, uint8_t technique) const
{
    // One batch draw has a single value for each parameter, so instanced ones rule batching out.
    // The batch material also takes over the state and values of one pass only.
    if (m_hasPerItemParameters || material.getRenderer()->getPassCount(technique) != 1)
        return false;
    for (const SShaderVertexAttributeDef& input : m_shader.getVertexAttributes())
    {
        if (!core::canBatchStream(input.attribute, core::findInputStream(streams, attributeMap, input.attribute)))
            return false;
    }

    // A global transform cannot be made neutral for the batch, so it would be applied twice.
    const std::vector<uint16_t>& map = material.getRenderer()->getPass(technique).parameterMap;
    for (size_t place = 0; place < map.size(); ++place)
    {
        if (isGlobalParameterEntry(map[place]) && isAppliedToVertices(place))
            return false;
    }
    return true;
}

CShaderBatchingPolicy::SVariant CShaderBatchingPolicy::createVariant(const CMaterial& item, uint8_t technique) const
{
    CMaterialRendererManager& manager = *m_shader.getDriver()->getMaterialRendererManager();
    const std::string rendererName = manager.createUniqueRendererName(item.getRenderer()->getName());
    const auto renderer =
        manager.getRenderer(manager.createRendererFromTechnique(item.getRenderer(), technique, rendererName));
    // The empty variant tells createBatchMaterial that there is no material.
    if (!renderer)
        return {};
    // Parameters that copyParameters skips, such as instanced ones, keep these identity values.
    renderer->initParametersToIdentity();

    const std::string name = std::string(item.getName().c_str()) + "_" + core::makeRandomName(kUniqueSuffixLength);
    const auto material = CMaterial::allocate(renderer, name.c_str());
    return {material, getBatchAttributeMap(material.get())};
}

boost::intrusive_ptr<CMaterial> CShaderBatchingPolicy::createBatchMaterial(const CMaterial& item, uint8_t technique)
{
    // Variants are told apart by their bindings alone. State and values may differ from the
    // item's, as they are rewritten below on every call.
    const auto known = std::find_if(m_variants.begin(), m_variants.end(), [&](const SVariant& variant) {
        return areBoundAlike(*variant.material->getRenderer(), 0, *item.getRenderer(), technique);
    });
    const bool isNew = known == m_variants.end();
    m_current = isNew ? createVariant(item, technique) : *known;
    // A failed variant is not stored, so the next call tries again. Until one succeeds, the
    // current material is null and isCompatibleWithBatch refuses everything.
    if (!m_current.material)
        return nullptr;
    if (isNew)
        m_variants.push_back(m_current);

    // m_current shares its material with the stored variant, so these writes also reach the entry
    // in m_variants and any pointer returned earlier for it.
    m_current.material->getRenderer()->setRenderState(0, 0, item.getRenderer()->getRenderState(technique));
    copyParameters(item, technique);
    return m_current.material;
}

void CShaderBatchingPolicy::copyParameters(const CMaterial& item, uint8_t technique)
{
    CMaterial& batch = *m_current.material;
    const std::vector<uint16_t>& itemMap = item.getRenderer()->getPass(technique).parameterMap;
    const std::vector<uint16_t>& batchMap = batch.getRenderer()->getPass(0).parameterMap;
    // The same place names one shader parameter in m_parameters and in both maps, but the ids
    // found there can differ between the two renderers.
    for (size_t place = 0; place < m_parameters.size(); ++place)
    {
        const SShaderParameterDef& uniform = m_parameters[place].getDef(m_shader);
        // Globals are not values of the item's material, and per-item data has no single value
        // that a batch could take.
        if (!isMaterialParameterEntry(itemMap[place]) || uniform.isInstanced() || uniform.type == ESPT_INSTANCE_TABLE)
            continue;
        // Appending has already transformed the coordinates. Copying an offset of 0.25 as well
        // would move them by 0.5 in total.
        if (isAppliedToVertices(place))
            setNeutralTransform(batch, batchMap[place], uniform.type);
        else
            copyValue(batch, batchMap[place], item, itemMap[place]);
    }
}

boost::intrusive_ptr<CMaterialVertexAttributeMap> CShaderBatchingPolicy::getBatchAttributeMap(
    const CMaterial* material) const
{
    // Null if no batch material has been created yet or the last attempt failed.
    if (!material)
        return m_current.attributeMap;
    const auto map = createAttributeMap(*CVertexStreams::allocateFromMask(kAllAttributesMask));
    return CMaterialVertexAttributeMap::allocateForTechnique(material->getRenderer(), material->getTechnique(), map);
}

boost::intrusive_ptr<CVertexAttributeMap> CShaderBatchingPolicy::createAttributeMap(
    const CVertexStreams& batchStreams) const
{
    std::vector<SVertexAttributeBinding> bindings;
    // Inputs that the constructor left out of the layout get no binding.
    for (const SElement& element : m_layout)
        bindings.push_back({element.input, element.slot});
    return makeCounted<CVertexAttributeMap>(batchStreams, bindings);
}

boost::intrusive_ptr<CVertexStreams> CShaderBatchingPolicy::createBatchStreams() const
{
    const auto streams = CVertexStreams::allocateFromMask(m_shader.getVertexAttributeMask());
    // Each stream steps by the whole interleaved vertex, not by the size of its own element.
    for (const SElement& element : m_layout)
        streams->getStream(element.slot)
            .bind(nullptr, element.offset, element.format.type, element.format.count, m_stride);
    return streams;
}

void CShaderBatchingPolicy::describeBatchStreams(scene::CAppendMeshBuffer& buffer) const
{
    // Streams of an earlier layout must go first, or attributes that this shader does not use
    // would stay bound.
    buffer.unbindStreams();
    for (const SElement& element : m_layout)
        buffer.bindStream(element.slot, element.offset, element.format.type, element.format.count);
    buffer.setVertexSize(m_stride);
}

bool CShaderBatchingPolicy::isCompatibleWithBatch(const CMaterial& material, uint8_t technique) const
{
    // The batch material has a single technique, hence the 0.
    return compareMaterials(material, technique, m_current.material.get(), 0);
}

bool CShaderBatchingPolicy::compareMaterials(const CMaterial& a, uint8_t techniqueA, const CMaterial* b,
                                             uint8_t techniqueB) const
{
    // The null test has to come first because b is dereferenced after it. Values are compared only
    // once the bindings agree.
    return b && areBoundAlike(*a.getRenderer(), techniqueA, *b->getRenderer(), techniqueB) &&
           CompareMaterialParameters(a, techniqueA, *b, techniqueB, getComparisonMask(), m_hasPerItemParameters);
}

}  // namespace ombrel::video
