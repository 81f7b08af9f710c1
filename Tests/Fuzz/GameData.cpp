// The readers of the game's tables: the career and its cars, the object types and a scene's placed objects, the
// sound splines, a car's physics entries, the text packs, and the library of particle effects, whose effects are
// started and run on the null driver.
//
// Input: one byte that chooses the reader, then its files (see `Kind`).

#include "App/Text/StringManager.h"
#include "Data/DataFile.h"
#include "Data/Objects/GameObjectLayer.h"
#include "Data/Objects/GameObjectManager.h"
#include "Data/SfxSplineManager.h"
#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/NullDevice.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Race/Physics/CarData.h"
#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CZoltEffect.h"
#include "ombrel/scene/CSceneManager.h"

namespace
{

/// The first byte of an input, modulo their number; `seeds.py` writes the same values.
enum class Kind : uint8_t
{
    Career,        ///< gamedata.lvc
    Objects,       ///< gol.bin, then a scene's .lvc
    SoundSplines,  ///< a track's Sfx.SSPL
    CarPhysics,    ///< a .car file
    Texts,         ///< ID.bar, then UK.bar
    Effects,       ///< effects.bin, then the name of an effect to start
    Count
};

constexpr int kEffectSteps = 8;
constexpr float kEffectStepMs = 125.0f;

void ReadCareer(test::MemoryFileSystem& files)
{
    GameDataOwners owners;
    if (owners.data.Create(files))
        owners.cars.Finalize();
}

void ReadObjects(test::MemoryFileSystem& files)
{
    GameObjectManager& types = GameObjectManager::GetInstance();
    types.Clear();
    types.Load(files);
    GameObjectLayer layer("scene.lvc");
    if (layer.Load(files, nullptr))
    {
        while (layer.CreateObjects())
        {
        }
        layer.FinishLoading();
    }
    types.Clear();
}

void ReadSoundSplines(ombrel::io::IReadFile& file)
{
    SkipVersionHeader(file);
    SfxSplineManager::GetInstance().Load(file);
    SfxSplineManager::GetInstance().Clear();
}

void ReadTexts(test::MemoryFileSystem& files)
{
    StringManager::Create(files);
    if (g_stringManager->SetLanguageAndLoadAll(Language::English))
    {
        g_stringManager->GetText(0);
        g_stringManager->FindText(0);
        g_stringManager->GetTextByName("STR_OK");
    }
    StringManager::Destroy();
}

void RunEffect(test::MemoryFileSystem& files, const std::string& name)
{
    ombrel::scene::CSceneManager& scene = *fuzz::NullDevice().getSceneManager();
    CEffectsManager effects(scene, files);
    if (effects.Load("effects.bin") != 0)
        return;
    CZoltEffect effect;
    effect.SetParentNode(scene.getRootSceneNode());
    effect.Load(name, true);
    for (int step = 0; step < kEffectSteps; ++step)
        scene.animate(kEffectStepMs);
}

void Read(std::string_view input)
{
    if (input.empty())
        return;
    const auto kind = static_cast<Kind>(static_cast<uint8_t>(input[0]) % static_cast<uint8_t>(Kind::Count));
    const auto files = fuzz::SplitFiles(input.substr(1));
    const auto fileSystemOf = [&files](std::initializer_list<const char*> names) {
        auto fileSystem = ombrel::makeCounted<test::MemoryFileSystem>();
        size_t index = 0;
        for (const char* name : names)
            fileSystem->files[name] = std::string(fuzz::FileAt(files, index++));
        return fileSystem;
    };

    switch (kind)
    {
    case Kind::Career: ReadCareer(*fileSystemOf({"gamedata.lvc"})); break;
    case Kind::Objects: ReadObjects(*fileSystemOf({"gol.bin", "scene.lvc"})); break;
    case Kind::SoundSplines: ReadSoundSplines(*fuzz::MemoryFile(files[0], "trackSfx.SSPL")); break;
    case Kind::CarPhysics: CarData::Read(*fuzz::MemoryFile(files[0], "car.car")); break;
    case Kind::Texts: ReadTexts(*fileSystemOf({"ID.bar", "UK.bar"})); break;
    case Kind::Effects: RunEffect(*fileSystemOf({"effects.bin"}), std::string(fuzz::FileAt(files, 1))); break;
    case Kind::Count: break;
    }
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
