/*
 * Checks particle systems, their instances and force fields. Some of their links are untyped, and
 * a kind stored beside the link chooses the type and the number of values that the checker is
 * asked to cover.
 */
#include "ombrel/collada/records/ParticleRecords.h"

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{

uint32_t SParticleSystem::getShapeValueCount(uint32_t shape)
{
    switch (shape)
    {
    case 0:
    case 5: return 3;
    case 2: return 2;
    case 1:
    case 4:
    case 6: return 1;
    default: return 0;
    }
}

bool SParticleSystem::validate(CRecordChecker& check) const
{
    if (!check(id, name))
        return false;
    // Shape 7 links to a text, the others to floats: shape 2 needs two of them, shape 3 none.
    if (emitterShape == kMeshEmitter ? !check(emitterData.as<Text>())
                                     : !check.array(emitterData.as<float>(), getShapeValueCount(emitterShape)))
        return false;
    switch (particleKind)
    {
    case kMeshParticles: return check(particleData.as<Text>());
    case kQuadParticles: return check.optional(particleData.as<SQuadRendererValues>());
    case kStripParticles: return check.optional(particleData.as<SStripRendererValues>());
    default: return check.ok();
    }
}

bool SParticleSystemInstance::validate(CRecordChecker& check) const
{
    return check(url, bindings, forces) && check.optional(emitterSettings);
}

uint32_t SForceField::getValueSize(uint8_t kind)
{
    constexpr uint32_t kSizes[kKindCount] = {28, 12, 52, 24};
    return kind < kKindCount ? kSizes[kind] : 0;
}

bool SForceField::validate(CRecordChecker& check) const
{
    // Sizes are in bytes but the check counts 4-byte words: kind 2 has 52 / 4 = 13. An unknown
    // kind passes with its data unchecked.
    return check(id, name) && (kind >= kKindCount || check.array(data.as<uint32_t>(), getValueSize(kind) / 4));
}

}  // namespace ombrel::collada
