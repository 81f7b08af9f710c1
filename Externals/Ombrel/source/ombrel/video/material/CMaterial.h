#pragma once

#include "ombrel/video/material/CMaterialRenderer.h"

#include <memory>

namespace ombrel::video
{
class CMaterial;

/// Keeps a list of materials only for as long as somebody else uses them.
class IMaterialOwner
{
public:
    /// Drops the list's reference to a material whose last other holder is letting go.
    virtual void removeMaterial(CMaterial* material) = 0;

protected:
    ~IMaterialOwner() = default;
};

/// Says how something is drawn: a renderer, one of its techniques, and values for its parameters.
/// Shared freely, and used from one thread at a time.
class CMaterial final : public detail::IMaterialParameters<CMaterial, ISharedMemoryBlockHeader<CMaterial>>
{
public:
    /// The hash of a technique with several passes.
    static constexpr uint32_t kUnhashable = 0xFFFFFFFF;

    /// A material with the renderer's default values; null for a null renderer.
    static boost::intrusive_ptr<CMaterial> allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                    const char* name = nullptr, uint8_t technique = 0);
    /// A copy without an owner; a null name keeps this one's.
    boost::intrusive_ptr<CMaterial> clone(const char* name = nullptr) const;
    CMaterial(const CMaterial&) = delete;

    const core::SSharedString& getName() const { return m_name; }
    const boost::intrusive_ptr<CMaterialRenderer>& getRenderer() const { return m_renderer; }

    /// The technique that is drawn: the requested one, after the driver's technique map.
    uint8_t getTechnique() const { return m_renderer->mapTechnique(m_technique, m_techniqueMapSlot); }
    uint8_t getRequestedTechnique() const { return m_technique; }
    /// Both answer false and change nothing when the renderer has no such technique.
    bool setTechnique(uint8_t technique);
    bool setTechnique(std::string_view name) { return setTechnique(m_renderer->getTechniqueID(name)); }
    uint8_t getTechniqueMapSlot() const { return m_techniqueMapSlot; }
    void setTechniqueMapSlot(uint8_t slot) { m_techniqueMapSlot = slot; }
    /// A pass of the technique that is drawn.
    const SRenderPass& getPass(unsigned pass = 0) const { return m_renderer->getPass(getTechnique(), pass); }

    uint16_t getParameterID(std::string_view name) const { return m_renderer->getParameterID(name); }
    uint16_t getParameterCount() const { return m_renderer->getParameterCount(); }
    const detail::CParameterBlock& getValues() const { return m_values; }
    /// The renderer's first parameter of type "Texture".
    bool setTexture(const boost::intrusive_ptr<ITexture>& texture);
    boost::intrusive_ptr<ITexture> getTexture() const;

    /// Back to technique 0 and the renderer's defaults.
    void reset();
    /// Takes over technique and values; false when the renderers differ.
    bool assign(const CMaterial& other);
    /// Lets go of all textures and lights and zeroes the other values.
    void clearParameters();

    /// Whether values may have changed since the driver last applied the technique.
    bool hasChanged(uint8_t technique) const { return m_changedMask >> technique & 1; }
    bool isHashStale(uint8_t technique) const { return m_hashStaleMask >> technique & 1; }
    /// For the driver, which has applied the technique: clears its mark and brings its hash up to date.
    void commitTechnique(uint8_t technique, ParameterTypeMask excluded = kSkinningParameterTypes);

    /// The hash as last computed: textures in the high half, other values in the low half.
    uint32_t getHash(uint8_t technique) const { return m_techniqueHashes[technique]; }
    void computeHash(uint8_t technique, ParameterTypeMask excluded) const;
    void updateHash(uint8_t technique, ParameterTypeMask excluded) const;
    /// Sort key: the hash, brought up to date, of the values that the technique's shader reads.
    uint32_t getShaderKey(uint8_t technique, ParameterTypeMask excluded = kSkinningParameterTypes) const;
    /// Sort key: the id of the first pass's shader in the high half, the hash of its render state in the low half.
    uint32_t getRenderStateHash(uint8_t technique) const;

    /// Whether the first `passCount` passes of both techniques, which must have the same shaders, get equal values.
    bool hasSameParameters(uint8_t technique, unsigned passCount, const CMaterial& other, uint8_t otherTechnique,
                           ParameterTypeMask excluded = 0, bool skipInstanced = false) const;
    /// Orders materials pass by pass by shader, textures, render state and other values: negative, zero or positive.
    int compareParameters(uint8_t technique, unsigned passCount, const CMaterial& other, uint8_t otherTechnique) const;
    bool lessThan(uint8_t technique, unsigned passCount, const CMaterial& other, uint8_t otherTechnique) const
    {
        return compareParameters(technique, passCount, other, otherTechnique) < 0;
    }

    /// The owner holds one reference, and must pass null here before it dies.
    void setOwner(IMaterialOwner* owner) { m_owner = owner; }
    IMaterialOwner* getOwner() const { return m_owner; }
    void detachFromOwner();
    /// Run by every release: an owned material dies with its last holder besides the owner.
    void beforeRelease() const
    {
        if (m_owner && getReferenceCount() == 2)
            const_cast<CMaterial*>(this)->detachFromOwner();
    }

    /// Anything that should live exactly as long as this material. Copies do not get it.
    void attach(std::shared_ptr<void> object) { m_attachedObject = std::move(object); }

private:
    friend IMaterialParameters;

    static constexpr uint32_t kAllTechniques = 0xFFFFFFFF;

    CMaterial(boost::intrusive_ptr<CMaterialRenderer> renderer, core::SSharedString name);

    detail::SParameterRef<detail::CParameterBlock> findParameter(uint16_t id);
    detail::SParameterRef<const detail::CParameterBlock> findParameter(uint16_t id) const;
    void onParameterChanged() { m_changedMask = m_hashStaleMask = kAllTechniques; }

    boost::intrusive_ptr<CMaterialRenderer> m_renderer;
    core::SSharedString m_name;
    uint8_t m_technique = 0;
    uint8_t m_techniqueMapSlot = 0;
    uint32_t m_changedMask = kAllTechniques;
    mutable uint32_t m_hashStaleMask = kAllTechniques;
    mutable std::vector<uint32_t> m_techniqueHashes;
    detail::CParameterBlock m_values;
    IMaterialOwner* m_owner = nullptr;
    std::shared_ptr<void> m_attachedObject;
};

/// Whether two techniques draw alike: the same shaders and render states, and equal values but for the excluded types.
bool CompareMaterialParameters(const CMaterial& a, uint8_t techniqueA, const CMaterial& b, uint8_t techniqueB,
                               ParameterTypeMask excluded = kSkinningParameterTypes, bool skipInstanced = false);

/// Copies as many elements as both parameters have, if they have the same value type. False for an unknown id.
bool copyParameterValue(CMaterial& destination, uint16_t destinationId, const CMaterial& source, uint16_t sourceId);

/// Copies the values of one technique's first pass to another's whose shader has the same parameters.
void copyTechniqueParameters(CMaterial& destination, uint8_t destinationTechnique, const CMaterial& source,
                             uint8_t sourceTechnique);
}  // namespace ombrel::video
