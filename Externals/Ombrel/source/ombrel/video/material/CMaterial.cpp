/*
 * Implements materials: a renderer that defines the techniques and parameters, plus this
 * material's own block of values. Setters and resets mark techniques as changed, and
 * commitTechnique or getShaderKey turns the values into a cached hash. The comparison functions
 * walk the parameter maps of two passes in step, either to order materials or to test them for
 * equality. Parameter ids have a meaning only within one renderer, so work across renderers pairs
 * parameters by their position in the map.
 */
#include "ombrel/video/material/CMaterial.h"

#include "ombrel/video/material/ParameterHash.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ombrel::video
{
namespace
{
/// The value that one shader parameter gets from a material.
struct SBoundValue
{
    // Both references borrow from a material and its renderer, so a bound value and its spans must
    // not outlive them.
    const SShaderParameterDef& def;
    const detail::CParameterBlock& block;

    std::span<const std::byte> getBytes() const { return block.getBytes(def); }
    std::span<const TexturePtr> getTextures() const { return block.getTextures(def); }
};

/// Walks the parameter maps of two passes side by side, over the positions where both have a material parameter.
/// Stops, and answers false, when `visit(position, valueA, valueB)` does.
template <typename Visitor>
bool forEachValuePair(const CMaterial& a, const SRenderPass& passA, const CMaterial& b, const SRenderPass& passB,
                      Visitor&& visit)
{
    // Positions beyond the shorter map are not visited, and neither are those where just one side
    // has a material parameter. True thus means that no visited pair objected, not that the maps
    // are alike.
    const size_t count = std::min(passA.parameterMap.size(), passB.parameterMap.size());
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t idA = passA.parameterMap[i];
        const uint16_t idB = passB.parameterMap[i];
        if (isMaterialParameterEntry(idA) && isMaterialParameterEntry(idB) &&
            !visit(i, SBoundValue{a.getRenderer()->getParameterDef(idA), a.getValues()},
                   SBoundValue{b.getRenderer()->getParameterDef(idB), b.getValues()}))
            return false;
    }
    return true;
}

/// The shader parameter at a position of a pass's parameter map.
const SShaderParameterDef& uniformAt(const IShader& shader, size_t position)
{
    // A map lists the vertex parameters first and then the fragment parameters, both without the
    // automatic ones that lead each stage's list. With 5 vertex parameters, 2 of them automatic,
    // positions 0 to 2 belong to the vertex stage, and position 4 is the second non-automatic
    // fragment parameter.
    const auto vertexPart = shader.getParameters(ESS_VERTEX).subspan(shader.getAutomaticCount(ESS_VERTEX));
    if (position < vertexPart.size())
        return vertexPart[position];
    return shader.getParameters(ESS_FRAGMENT)[shader.getAutomaticCount(ESS_FRAGMENT) + position - vertexPart.size()];
}

int compareBytes(std::span<const std::byte> a, std::span<const std::byte> b)
{
    // Different lengths are settled first, so memcmp never reads past the shorter span.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
}

int compareTextures(std::span<const TexturePtr> a, std::span<const TexturePtr> b)
{
    // Textures are ordered by address, which holds within one run but says nothing lasting. If one
    // list is the beginning of the other, the two count as equal.
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (inA == a.end() || inB == b.end())
        return 0;
    return *inA < *inB ? -1 : 1;
}

// Orders by shader, then textures, then render state, then values, so that sorting brings passes
// with the same shader and textures together.
int comparePasses(const CMaterial& a, const SRenderPass& passA, const CMaterial& b, const SRenderPass& passB)
{
    if (const int byShader = passA.shader->getId() - passB.shader->getId())
        return byShader;

    int byTextures = 0;
    int byValues = 0;
    forEachValuePair(a, passA, b, passB, [&](size_t, const SBoundValue& valueA, const SBoundValue& valueB) {
        if (isTextureParameter(valueA.def.type))
            byTextures = compareTextures(valueA.getTextures(), valueB.getTextures());
        else if (byValues == 0)
            byValues = compareBytes(valueA.getBytes(), valueB.getBytes());
        // The walk stops at the first texture difference but goes on after a value difference,
        // since a later texture outranks it. If position 0 differs in value and position 1 in
        // texture, the texture decides.
        return byTextures == 0;
    });
    if (byTextures != 0)
        return byTextures;

    const int byState = passA.renderState.compare(passB.renderState);
    return byState != 0 ? byState : byValues;
}
}  // namespace

// `renderer` is empty after the move, so the later initialisers read m_renderer, which must
// therefore be declared before the members they set.
CMaterial::CMaterial(boost::intrusive_ptr<CMaterialRenderer> renderer, core::SSharedString name)
    : m_renderer(std::move(renderer)), m_name(std::move(name)), m_techniqueHashes(m_renderer->getTechniqueCount()),
      m_values(m_renderer->getDefaultValues())
{
}

boost::intrusive_ptr<CMaterial> CMaterial::allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                    const char* name, uint8_t technique)
{
    if (!renderer)
        return nullptr;
    boost::intrusive_ptr<CMaterial> material(new CMaterial(renderer, core::SSharedString(name)));
    // The result is ignored: a technique out of range leaves the material on its initial one.
    material->setTechnique(technique);
    return material;
}

boost::intrusive_ptr<CMaterial> CMaterial::clone(const char* name) const
{
    boost::intrusive_ptr<CMaterial> copy(new CMaterial(m_renderer, name ? core::SSharedString(name) : m_name));
    // Cannot be refused, as both materials have the same renderer.
    copy->assign(*this);
    return copy;
}

bool CMaterial::setTechnique(uint8_t technique)
{
    if (technique >= m_renderer->getTechniqueCount())
        return false;
    m_technique = technique;
    return true;
}

detail::SParameterRef<detail::CParameterBlock> CMaterial::findParameter(uint16_t id)
{
    // An id out of range gives a null definition, though the pointer to the values is still set.
    return {id < getParameterCount() ? &m_renderer->getParameterDef(id) : nullptr, &m_values};
}

detail::SParameterRef<const detail::CParameterBlock> CMaterial::findParameter(uint16_t id) const
{
    return {id < getParameterCount() ? &m_renderer->getParameterDef(id) : nullptr, &m_values};
}

bool CMaterial::setTexture(const TexturePtr& texture)
{
    return setParameter(m_renderer->getParameterIDByType(ESPT_TEXTURE), texture);
}

TexturePtr CMaterial::getTexture() const
{
    return getParameterOr(m_renderer->getParameterIDByType(ESPT_TEXTURE), TexturePtr());
}

// Goes back to the renderer's default values and to technique 0, whereas clearParameters clears
// the values and keeps the technique.
void CMaterial::reset()
{
    m_technique = 0;
    m_techniqueMapSlot = 0;
    m_values = m_renderer->getDefaultValues();
    onParameterChanged();
}

bool CMaterial::assign(const CMaterial& other)
{
    // The ids and the layout of the value block come from the renderer, so values of another
    // renderer cannot be taken over as a whole.
    if (m_renderer != other.m_renderer)
        return false;

    m_technique = other.m_technique;
    m_techniqueMapSlot = other.m_techniqueMapSlot;
    m_values = other.m_values;
    m_techniqueHashes = other.m_techniqueHashes;
    // Hashes and their stale bits travel together, so a hash that was out of date in `other` is
    // out of date here too. The name and the owner are not copied.
    m_hashStaleMask = other.m_hashStaleMask;
    // Every technique counts as changed, since any of its values may have been replaced.
    m_changedMask = kAllTechniques;
    return true;
}

void CMaterial::clearParameters()
{
    for (const SShaderParameterDef& def : m_renderer->getParameterDefs())
        m_values.clear(def);
    onParameterChanged();
}

void CMaterial::commitTechnique(uint8_t technique, ParameterTypeMask excluded)
{
    // The hash has to be updated before the changed bit is cleared, because updateHash computes it
    // from the values only while that bit is set. For technique 3 the bit is 0x8.
    if (hasChanged(technique) && isHashStale(technique))
        updateHash(technique, excluded);
    m_changedMask &= ~(1u << technique);
}

// Puts the texture hash in the upper 16 bits and the value hash in the lower: 0x0012 and 0x0034
// give 0x00120034. `excluded` affects the value half alone; textures are hashed whatever it says.
void CMaterial::computeHash(uint8_t technique, ParameterTypeMask excluded) const
{
    uint16_t textureHash = 0;
    uint16_t valueHash = 0;
    for (const uint16_t entry : m_renderer->getPass(technique).parameterMap)
    {
        if (!isMaterialParameterEntry(entry))
            continue;

        const SShaderParameterDef& def = m_renderer->getParameterDef(entry);
        if (isTextureParameter(def.type))
            textureHash = detail::foldIntoHash(textureHash, m_values.getBytes(def));
        else if (!containsType(excluded, def.type))
            valueHash = detail::foldIntoHash(valueHash, m_values.getBytes(def));
    }
    m_techniqueHashes[technique] = uint32_t{textureHash} << 16 | valueHash;
}

void CMaterial::updateHash(uint8_t technique, ParameterTypeMask excluded) const
{
    if (m_renderer->getPassCount(getTechnique()) > 1)
        m_techniqueHashes[technique] = kUnhashable;
    else if (hasChanged(technique))
        computeHash(technique, excluded);
    m_hashStaleMask &= ~(1u << technique);
}

// `excluded` matters only while the hash is stale. After that the cached hash is returned for
// whatever mask is passed, so callers that share a technique must agree on one mask.
uint32_t CMaterial::getShaderKey(uint8_t technique, ParameterTypeMask excluded) const
{
    if (isHashStale(technique))
        updateHash(technique, excluded);
    return getHash(technique);
}

uint32_t CMaterial::getRenderStateHash(uint8_t technique) const
{
    // The render state hash must fit into 16 bits, or it would run into the shader id: id 3 and
    // hash 0x00AB give 0x000300AB.
    return uint32_t{m_renderer->getPass(technique).shader->getId()} << 16 | m_renderer->getRenderStateHash(technique);
}

bool CMaterial::hasSameParameters(uint8_t technique, unsigned passCount, const CMaterial& other, uint8_t otherTechnique,
                                  ParameterTypeMask excluded, bool skipInstanced) const
{
    // Instance tables never count as a difference, whatever the caller excludes.
    excluded |= ParameterTypeMask{1} << ESPT_INSTANCE_TABLE;
    for (unsigned i = 0; i < passCount; ++i)
    {
        const SRenderPass& pass = m_renderer->getPass(technique, i);
        const auto isSame = [&](size_t position, const SBoundValue& mine, const SBoundValue& theirs) {
            // Both tests look at this material's side: its parameter type, and its shader for the
            // instanced flag. The two passes should therefore share a shader, which
            // CompareMaterialParameters checks before it calls.
            if (containsType(excluded, mine.def.type) ||
                (skipInstanced && uniformAt(*pass.shader, position).isInstanced()))
                return true;
            // The comparison is by bytes, so 0.0 and -0.0 count as different.
            return mine.def.valueType == theirs.def.valueType && compareBytes(mine.getBytes(), theirs.getBytes()) == 0;
        };
        if (!forEachValuePair(*this, pass, other, other.m_renderer->getPass(otherTechnique, i), isSame))
            return false;
    }
    return true;
}

// The first pass that differs decides the order. `passCount` must be valid for both techniques, as
// it is not checked here.
int CMaterial::compareParameters(uint8_t technique, unsigned passCount, const CMaterial& other,
                                 uint8_t otherTechnique) const
{
    for (unsigned i = 0; i < passCount; ++i)
        if (const int order = comparePasses(*this, m_renderer->getPass(technique, i), other,
                                            other.m_renderer->getPass(otherTechnique, i)))
            return order;
    return 0;
}

void CMaterial::detachFromOwner()
{
    // Cleared first: the owner's own release must not come back here.
    if (IMaterialOwner* owner = std::exchange(m_owner, nullptr))
        owner->removeMaterial(this);
}

// Shaders and render states of all passes are compared before any value, so a mismatch there saves
// the walk through the parameters.
bool CompareMaterialParameters(const CMaterial& a, uint8_t techniqueA, const CMaterial& b, uint8_t techniqueB,
                               ParameterTypeMask excluded, bool skipInstanced)
{
    const unsigned passCount = a.getRenderer()->getPassCount(techniqueA);
    if (passCount != b.getRenderer()->getPassCount(techniqueB))
        return false;
    for (unsigned i = 0; i < passCount; ++i)
    {
        const SRenderPass& passA = a.getRenderer()->getPass(techniqueA, i);
        const SRenderPass& passB = b.getRenderer()->getPass(techniqueB, i);
        if (passA.shader != passB.shader || passA.renderState != passB.renderState)
            return false;
    }
    return a.hasSameParameters(techniqueA, passCount, b, techniqueB, excluded, skipInstanced);
}

// True means that both ids exist, not that something was written: values of different types are
// left alone, and equal ones are not set again.
bool copyParameterValue(CMaterial& destination, uint16_t destinationId, const CMaterial& source, uint16_t sourceId)
{
    if (destinationId >= destination.getParameterCount() || sourceId >= source.getParameterCount())
        return false;

    const SBoundValue to{destination.getRenderer()->getParameterDef(destinationId), destination.getValues()};
    const SBoundValue from{source.getRenderer()->getParameterDef(sourceId), source.getValues()};
    if (to.def.valueType == from.def.valueType && compareBytes(to.getBytes(), from.getBytes()) != 0)
        destination.setParameterCvt(destinationId, from.def.valueType, from.getBytes().data(), 0, from.def.arraySize);
    return true;
}

void copyTechniqueParameters(CMaterial& destination, uint8_t destinationTechnique, const CMaterial& source,
                             uint8_t sourceTechnique)
{
    // Parameters are paired by position in the two maps, and positions beyond the shorter map are
    // ignored. Entries that are no valid parameter id are turned down by copyParameterValue, and
    // the loop goes on with the next.
    const auto& to = destination.getRenderer()->getPass(destinationTechnique).parameterMap;
    const auto& from = source.getRenderer()->getPass(sourceTechnique).parameterMap;
    for (size_t i = 0; i < std::min(to.size(), from.size()); ++i)
        copyParameterValue(destination, to[i], source, from[i]);
}
}  // namespace ombrel::video
