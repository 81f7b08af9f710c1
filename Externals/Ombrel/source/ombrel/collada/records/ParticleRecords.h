#pragma once

#include "ombrel/collada/records/EffectRecords.h"

namespace ombrel::collada
{

struct SParticleSystem
{
    static constexpr uint32_t kMeshEmitter = 7;
    static constexpr uint8_t kMeshParticles = 1;

    bool validate(CRecordChecker& check) const;

    /// The node that particles start from, with a mesh emitter.
    const Text& getEmitterMeshUrl() const { return *emitterData.as<Text>(); }

    Text id;
    uint32_t reserved0[13];
    uint32_t emitterShape;
    Rel<std::byte> emitterData;
    uint32_t reserved1[7];
    uint8_t particleKind;
    uint8_t reserved2[3];
    Rel<std::byte> particleData;
    uint32_t reserved3[75];
};
static_assert(sizeof(SParticleSystem) == 400);

struct SEmitterSettings
{
    uint32_t firstWord;
};

struct SParticleSystemInstance
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved;
    Text url;
    Rel<SEmitterSettings> emitterSettings;
    Table<SMaterialBinding> bindings;
    int32_t renderingLayer;
};

struct SForceField
{
    static constexpr uint8_t kKindCount = 4;

    bool validate(CRecordChecker& check) const;

    Text id;
    Text name;
    uint8_t kind;
    uint8_t reserved[3];
    Rel<std::byte> data;
};
static_assert(sizeof(SForceField) == 16);

}  // namespace ombrel::collada
