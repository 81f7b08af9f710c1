/*
 * Checks how effect libraries are read and how their effects are lent and run. Reading covers each
 * supported version, files that must be refused, and a file cut or altered at every byte. The pool
 * tests lend and return effects through a registry they own, and the last test lets game objects
 * create effects by way of their components.
 */
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/ComponentRegistry.h"
#include "Data/Objects/GameObject.h"
#include "Game/Support/MemoryFileSystem.h"
#include "ParticleTest.h"
#include "Render/Particles/EffectComponentList.h"
#include "Render/Particles/PooledEffect.h"
#include "host/Log.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/texture/ITexture.h"

using namespace ombrel;
using namespace spark;

namespace
{

using Library = ParticleTest;

TEST_F(Library, ReadsEveryVersion)
{
    // The files are named by the decimal version, so 0x20006 is read from 131078.bin.
    for (uint32_t version = 0x20006; version <= 0x20014; ++version)
    {
        SCOPED_TRACE(version);
        ASSERT_EQ(m_manager.Load(std::to_string(version) + ".bin"), 0);
        // The second emitter is right only if the first took exactly its own bytes.
        const CEmitterInstance& emitter = *Start("pair").GetEmitters().at(1);
        const EmitterSettings& settings = emitter.GetSettings();
        EXPECT_NE(emitter.getMaterial(0)->getTexture(), nullptr);
        // A setting that came with a later version must take its default in older files. Version
        // 0x2000B, for example, has the 0.25 of the layer but still one layer, technique 0 and no
        // sounds.
        EXPECT_EQ(settings.technique, version >= 0x2000F ? 1 : 0);
        EXPECT_EQ(emitter.getZone()->GetKind(), ZoneKind::Ring);
        EXPECT_EQ(core::vector3di(settings.spreadX, settings.spreadY, settings.spreadZ), core::vector3di(1, 2, 3));
        EXPECT_EQ(settings.colourB, SColor(5, 6, 7, 8));
        EXPECT_EQ(settings.layers[0][kLayerRight], version >= 0x2000A ? 0.25f : 1.0f);
        EXPECT_EQ(settings.layerCount, version >= 0x2000C ? 3 : 1);
        EXPECT_EQ(emitter.getRenderingLayer(), 7);
        EXPECT_EQ(settings.sounds.size(), version >= 0x20010 ? 1u : 0u);
        EXPECT_EQ(emitter.GetAffectors().at(3)->GetEnd(), 0.75f);
    }
}

TEST_F(Library, KeepsWhatItHasWhenAFileIsRefused)
{
    const host::LogCapture log;
    // The first two versions lie just outside the supported range, one below and one above.
    for (const std::string& file :
         {std::to_string(0x20005) + ".bin", std::to_string(0x20015) + ".bin", std::string("missing.bin")})
    {
        EXPECT_EQ(m_manager.Load(file), -1);
        EXPECT_TRUE(log.Contains(file));
    }
    // An effect that cannot be had starts without emitters and counts as finished at once, so an
    // owner waiting for its end is not held up.
    for (const char* name : {"too many layers", "unknown zone", "absent"})
    {
        EXPECT_TRUE(Start(name).GetEmitters().empty()) << name;
        EXPECT_TRUE(m_effects.back().IsFinished());
    }
    EXPECT_TRUE(log.Contains("unknown zone"));
    // "steady" comes from the library loaded by the fixture: the refused files have not displaced
    // it.
    EXPECT_EQ(Start("steady").GetEmitters().size(), 1u);
}

TEST_F(Library, SurvivesTruncatedAndCorruptFiles)
{
    const host::LogCapture quiet;
    const auto files = makeCounted<test::MemoryFileSystem>();
    CEffectsManager manager(m_scene, *files);
    const std::string whole = test::ReadFile(test::Fixture(std::to_string(0x20014) + ".bin"));
    for (size_t at = 0; at < whole.size(); ++at)
    {
        // Every shorter beginning of the file, from no bytes to all but the last, must be refused.
        files->files["damaged"] = whole.substr(0, at);
        EXPECT_EQ(manager.Load("damaged"), -1) << at;

        files->files["damaged"] = whole;
        files->files["damaged"][at] = '\xFF';
        // The result is left open, since a changed byte may still give a readable file. What
        // counts is that loading, starting and running get through it.
        manager.Load("damaged");
        Start("pair");
        Run(2);
        m_effects.clear();
    }
}

TEST_F(Library, PoolsLendUpToTheirCapacity)
{
    PooledEffect::Registry pools;
    PooledEffect::CreatePool(pools, "steady", 1, 2);
    // The name already has a pool, so this call changes nothing: the third Acquire below fails at
    // the capacity of 2, not 9.
    PooledEffect::CreatePool(pools, "steady", 1, 9);
    const auto first = PooledEffect::Acquire(pools, "steady");
    const auto second = PooledEffect::Acquire(pools, "steady");
    ASSERT_TRUE(first && second && first != second);
    EXPECT_FALSE(first->IsAnyEmitterVisible());
    EXPECT_FALSE(PooledEffect::Acquire(pools, "steady"));
    PooledEffect::Release(pools, first);
    EXPECT_EQ(PooledEffect::Acquire(pools, "steady"), first);

    PooledEffect::ClearRegistry(pools);
    EXPECT_FALSE(PooledEffect::Acquire(pools, "steady"));
    PooledEffect::CreatePool(pools, "steady", 1, 1);
    EXPECT_TRUE(PooledEffect::Acquire(pools, "steady"));
    // This effect is from the cleared pool but has the same place, 0, as the one now lent. Release
    // must therefore tell them apart by more than their id.
    PooledEffect::Release(pools, first);
    EXPECT_FALSE(PooledEffect::Acquire(pools, "steady")) << "the earlier pool's effect freed a lent one";
}

TEST_F(Library, PoolsLendTheFirstFreeInstanceAgain)
{
    PooledEffect::Registry pools;
    PooledEffect::CreatePool(pools, "steady", 1, 3);
    EXPECT_FALSE(PooledEffect::Acquire(pools, "unknown"));
    std::vector<PooledEffect::Handle> lent;
    for (int i = 0; i < 3; ++i)
        lent.push_back(PooledEffect::Acquire(pools, "steady"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lent[i]->id, i) << "an instance carries its place in the pool";

    // Given back out of order, they are lent again from the lowest place up.
    PooledEffect::Release(pools, lent[2]);
    PooledEffect::Release(pools, lent[1]);
    EXPECT_EQ(PooledEffect::Acquire(pools, "steady"), lent[1]);
    PooledEffect::Release(pools, lent[0]);
    EXPECT_EQ(PooledEffect::Acquire(pools, "steady"), lent[0]);
    EXPECT_EQ(PooledEffect::Acquire(pools, "steady"), lent[2]);
    EXPECT_FALSE(PooledEffect::Acquire(pools, "steady"));

    // A lent effect outlives its pool, and giving it back then changes nothing.
    const std::weak_ptr<CZoltEffect> kept = lent[0];
    PooledEffect::ClearRegistry(pools);
    EXPECT_FALSE(kept.expired());
    PooledEffect::Release(pools, lent[0]);
    // Releasing into the cleared registry must not create an entry for the name.
    EXPECT_TRUE(pools.empty());
}

TEST_F(Library, GameObjectsRunTheirEffectsWhileTheyLive)
{
    const size_t nodesBefore = Root().getChildren().size();
    CComponentBase place;
    place.m_position = {1, 2, 3};
    place.m_enabled = true;
    CComponentEffect effect;

    // A list keeps its objects in place as it grows, so the components can go on referring to the
    // object they were created for.
    std::list<GameObject> objects;
    for (const char* name : {"steady", "", "single"})
    {
        effect.m_effectName = name;
        GameObject& object = objects.emplace_back(1);
        object.AddComponent(CreateRuntimeComponent(place.kTypeHash, object, &place));
        // The effect is added after the place, and Init() runs once both are there. The one record
        // is reused, its name rewritten for each object.
        object.AddComponent(CreateRuntimeComponent(effect.kTypeHash, object, &effect));
        object.Init();
    }
    EffectComponentList& list = EffectComponentList::GetInstance();
    EXPECT_EQ(list.Size(), 2u);
    // The list drives the effects here, not the scene. One step is enough for the first particle,
    // which must appear at the position of the place component.
    list.Update(kStepMs);
    const auto emitter = boost::static_pointer_cast<CEmitterInstance>(Root().findChildByName("steady"));
    ASSERT_EQ(emitter->getParticleCount(), 1u);
    EXPECT_EQ(emitter->GetParticles()[0].position, place.m_position);

    objects.clear();
    EXPECT_EQ(list.Size(), 0u);
    // The emitter is still held by the local pointer, so the count shows that its node was
    // detached from the root, not merely that it was freed.
    EXPECT_EQ(Root().getChildren().size(), nodesBefore);
}

}  // namespace
