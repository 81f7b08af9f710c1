#include "ombrel/collada/records/ParticleRecords.h"

#include "ombrel/collada/records/CRecordChecker.h"

namespace ombrel::collada
{

bool SParticleSystem::validate(CRecordChecker& check) const
{
    return check(id) && (emitterShape != kMeshEmitter || check(emitterData.as<Text>())) &&
           (particleKind != kMeshParticles || check(particleData.as<Text>()));
}

bool SParticleSystemInstance::validate(CRecordChecker& check) const
{
    return check(url, bindings) && check.optional(emitterSettings);
}

bool SForceField::validate(CRecordChecker& check) const
{
    return check(id, name);
}

}  // namespace ombrel::collada
