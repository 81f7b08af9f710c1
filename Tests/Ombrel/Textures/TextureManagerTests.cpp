/*
 * Loads, shares, evicts and redraws textures through the texture manager, and checks their pixels
 * by drawing a level and comparing its bytes with fixture files. The test bodies run on the
 * drawing thread; uploads and deletions asked for on another thread wait as tasks until
 * FinishTasks() runs here. A texture stays registered while someone holds it, so a temporary from
 * Load() is gone after its statement, and the next Load() reads the file again under the options
 * then set. The later fixture adds a worker and steps through frames, with a residency policy
 * whose budget decides which textures are loaded.
 */
#include "TextureTest.h"

#include "Support/TestFiles.h"
#include "dravo/task/TaskDirector.h"
#include "dravo/task/TaskManager.h"
#include "host/Log.h"
#include "ombrel/EngineTasks.h"
#include "ombrel/IDevice.h"
#include "ombrel/Timer.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/texture/CScopedTextureMap.h"
#include "ombrel/video/texture/CScopedTextureOption.h"
#include "ombrel/video/texture/ITextureResidencyPolicy.h"

#include <atomic>
#include <optional>
#include <semaphore>
#include <thread>

namespace ombrel::video
{
namespace
{

using enum E_PIXEL_FORMAT;

class CSkippingPolicy : public ITextureResidencyPolicy
{
public:
    using ITextureResidencyPolicy::ITextureResidencyPolicy;
    // With one level skipped, a 32x32 file becomes a 16x16 texture whose level 0 is the file's
    // level 1.
    uint32_t levelsToSkip(const ITexture&) const override { return 1; }
};

/// What a load that wants no mip levels, neither its file's nor made ones, opens around itself.
struct SNoMipmaps
{
    explicit SNoMipmaps(IVideoDriver& driver)
        : made(driver, EDO_CREATE_MIPMAPS, false),
          fromFile(*driver.getTextureManager(), CTextureManager::UseFileMipmaps, false)
    {
    }

    CScopedDriverOption made;
    CScopedTextureOption fromFile;
};

class Textures : public TextureTest
{
protected:
    // Callers install the policy before they load, so that their textures come under it.
    template <class Policy = ITextureResidencyPolicy>
    const STextureBudget& UsePolicy(uint32_t budgetBytes)
    {
        const auto policy = makeCounted<Policy>(budgetBytes, Manager());
        Manager().setResidencyPolicyProvider(makeCounted<ITextureResidencyPolicyProvider>(policy));
        // The local pointer ends here, so the reference is valid only while the installed provider
        // keeps the policy alive.
        return policy->getBudget();
    }

    // The final false asks for a new texture even when the name is taken; the name then gets a
    // suffix. Calls without that argument share the texture already registered under the name.
    TexturePtr AddEmpty(const char* name) { return Manager().addTextureEmpty({2, 2}, name, R8G8B8A8, false).texture; }

    /// One level of the 32x32 noise textures, as their files hold it.
    static Bytes NoiseLevel(const std::string& name, uint32_t level)
    {
        // The level data starts 52 bytes into the file, largest level first. The chain size of the
        // first n levels is the offset of level n: level 1 starts at 32*32*4 = 4096 and level 2 at
        // 4096 + 16*16*4 = 5120, so level 2 is the 256 bytes from 5120 to 5376.
        const Bytes file = ReadFixture(name);
        const auto start = [&](uint32_t of) {
            return file.begin() + 52 + pixel_format::computeMipChainSize(R8G8B8A8, 32, 32, 1, of);
        };
        return {start(level), start(level + 1)};
    }

    static void FinishTasks()
    {
        // CPU tasks go first, so that graphics work they queue is run by the second call rather
        // than left for later.
        dravo::TaskManager::GetInstance<dravo::CPU_TASK>().Finish();
        dravo::TaskManager::GetInstance<CPU_GRAPHICS_TASK>().Finish();
    }
};

TEST_F(Textures, StayRegisteredExactlyWhileHeld)
{
    TexturePtr texture = Load("rgb.png");
    const uint16_t id = texture->getId();
    EXPECT_EQ(Load("rgb.png"), texture);
    EXPECT_EQ(Manager().getTextureName(id), test::Fixture("rgb.png"));
    EXPECT_EQ(GLDriver().getMemoryCounters()->textures, 13 * 7 * 3);

    // The call gives up the reference held in the variable. As it was the last one, the id no
    // longer resolves, the 273 bytes are given back, and the next texture may take the same id.
    EXPECT_TRUE(Manager().releaseTexture(texture));
    EXPECT_FALSE(Manager().getTextureById(id));
    EXPECT_EQ(GLDriver().getMemoryCounters()->textures, 0);
    EXPECT_EQ(AddEmpty("next")->getId(), id);
}

TEST_F(Textures, AreSharedAndReleasedAcrossThreads)
{
    // The second thread has no GL context, so loading must not try to bind there.
    Manager().setOption(CTextureManager::BindAfterLoad, false);
    const auto churn = [&] {
        for (int i = 0; i < 500; ++i)
        {
            // Each turn drops its reference at the end, so the shared entry is removed and made
            // again while the other thread may be looking it up. A lookup must still return the
            // texture that this thread holds.
            const TexturePtr texture = Manager().addTextureEmpty({1, 1}, "shared", A8).texture;
            EXPECT_EQ(Manager().findTexture("shared"), texture);
        }
    };
    std::thread other(churn);
    churn();
    other.join();
    EXPECT_EQ(Manager().getTextureCount(), DeviceTextureCount());
}

TEST_F(Textures, GetSuffixesWhenTheirNameIsTaken)
{
    // Holding the textures keeps their names taken; a released one would free its name and the
    // suffixes would start over.
    std::vector<TexturePtr> held;
    for (int i = 0; i < 80; ++i)
        held.push_back(AddEmpty("Z"));
    // Indices 1 to 26 get one letter, A to Z. The suffix is one letter longer at 27, at 53 and at
    // 79, which are 26 apart.
    for (const auto& [index, name] : {std::pair(1, "ZA"), {26, "ZZ"}, {27, "ZAA"}, {53, "ZBAA"}, {79, "ZBBAA"}})
        EXPECT_EQ(held[index]->getName(), name);
    // Without the request for a new texture the existing "Z" is found, although another format is
    // asked for.
    EXPECT_FALSE(Manager().addTextureEmpty({2, 2}, "Z", A8).created);
}

TEST_F(Textures, AreRefusedWhenTheDriverCannotHoldThem)
{
    // Each description breaks one rule, and the fields left out keep their defaults. A 2-wide cube
    // is not square because the height defaults to 1, and 30x30 fails for ETC because 30 is not a
    // multiple of 4.
    const std::pair<STextureDesc, const char*> cases[] = {
        {{.type = E_TEXTURE_TYPE::Texture1D}, "1D type not supported"},
        {{.width = 0, .height = 16}, "null dimension not supported (provided: 0x16x1)"},
        {{.type = E_TEXTURE_TYPE::CubeMap, .width = 2}, "non square dimension for Cube Map"},
        {{.format = COMPRESSED_RGB8_ETC, .width = 30, .height = 30}, "block size (4x4x1)"},
        {{.format = None}, "pixel format unknown is not supported"},
        {{.format = B4G4R4A4}, "pixel format B4G4R4A4 not supported"},
        {{.layout = E_TEXTURE_LAYOUT::Swizzled, .width = 3}, "swizzled textures must have power-of-two size"}};
    for (const auto& [desc, reason] : cases)
    {
        // A fresh capture for each case keeps an earlier message from satisfying a later check.
        const host::LogCapture log;
        EXPECT_FALSE(Manager().addTextureFromDesc("t", desc).texture);
        EXPECT_TRUE(log.Contains(reason)) << log.Text();
    }
}

TEST_F(Textures, UseTheMipLevelsOfTheirFileOrGenerateThem)
{
    EXPECT_EQ(Draw(Load("noise0.pvr"), 2), NoiseLevel("noise0.pvr", 2));

    Manager().setOption(CTextureManager::UseFileMipmaps, false);
    // The texture drawn above was a temporary and is already released, so this load reads the file
    // again and sees the changed option.
    EXPECT_EQ(Load("noise0.pvr")->getLevelCount(), 1u);

    GLDriver().setOption(EDO_CREATE_MIPMAPS, true);
    const ImagePtr image = CImage::createFromData(L8, {2, 2}, Bytes{0, 40, 80, 120});
    // The one texel of level 1 is the mean of the four: (0 + 40 + 80 + 120) / 4 = 60. A difference
    // of 1 leaves room for the driver's rounding.
    EXPECT_LE(Difference(Draw(Manager().addTexture("grey", image).texture, 1), {60, 60, 60, 255}), 1);
}

TEST_F(Textures, SkipTheTopLevelsThatThePolicyNames)
{
    UsePolicy<CSkippingPolicy>(0);
    EXPECT_EQ(Draw(Load("noise0.pvr")), NoiseLevel("noise0.pvr", 1));

    // The pixel data must stay in memory after the upload for getFaceLevelData() to read it below.
    Manager().setOption(CTextureManager::KeepClientData, true);
    const TexturePtr cube = Load("cube.pvr");
    EXPECT_EQ(cube->getWidth(), 2u);
    for (uint32_t face = 0; face < kCubeMapFaceCount; ++face)
        EXPECT_EQ(*cube->getFaceLevelData(face, 1), 40 * face);

    STextureDesc desc{.format = COMPRESSED_RGB_PVRTC_2BPP, .width = 64, .height = 64};
    // A 64-high chain has seven levels, and keeping two would leave a height of 2. For this
    // compressed format the reduction stops earlier, at height 8, which leaves four levels: 8, 4,
    // 2 and 1.
    EXPECT_EQ(CTextureManager::reduceToLevels(desc, 2), 4u);
    EXPECT_EQ(desc.height, 8u);
}

TEST_F(Textures, UploadWhatWasMappedAndCanReloadTheRest)
{
    Manager().setOption(CTextureManager::ReloadOnMap, true);
    const TexturePtr texture = Load("rgba.png");
    // The upload has dropped the copy in memory, so mapping has to read the file again. Without
    // that, the bytes not written below would be lost.
    ASSERT_EQ(texture->getData(), nullptr);

    Bytes expected = ReadFixture("rgba.png.rgba");
    {
        const CScopedTextureMap pixels(*texture, E_TEXTURE_ACCESS::Write);
        // Byte 5 is the green of the second texel; the other bytes must come through unchanged.
        pixels.get()[5] = expected[5] = 99;
        // A second mapping of the same level, opened while the first is open, gives the same
        // memory.
        EXPECT_EQ(CScopedTextureMap(*texture, E_TEXTURE_ACCESS::Write).get(), pixels.get());
        EXPECT_EQ(texture->map(E_TEXTURE_ACCESS::Write, 0, 1), nullptr);
    }
    // The block above ends the mapping first, so that the write is uploaded before the texture is
    // drawn.
    EXPECT_EQ(Draw(texture), expected);
}

TEST_F(Textures, LoadedWithoutAContextUploadOnTheDrawingThread)
{
    TexturePtr texture;
    // Joining at once makes the load complete before the checks, with just the upload left over.
    std::thread([&] { texture = Load("rgb.png"); }).join();
    EXPECT_FALSE(texture->isBound());
    FinishTasks();
    EXPECT_EQ(texture->getData(), nullptr);
    EXPECT_EQ(Draw(texture), ReadFixture("rgb.png.rgba"));

    // Dropping the last reference on a thread without a context cannot delete the GL texture
    // there. The deletion is queued, and the memory counter reaches 0 once the tasks have run
    // here.
    std::thread([&] { texture.reset(); }).join();
    FinishTasks();
    EXPECT_EQ(GLDriver().getMemoryCounters()->textures, 0);
}

TEST_F(Textures, LoadOnAWorkerWhileTheDrawingThreadSwitchesItsOptions)
{
    // The menus switch batching on and off every frame while a car's textures load in the background.
    GLDriver().setOption(EDO_CREATE_MIPMAPS, true);
    std::atomic<bool> loading = true;
    std::thread worker([&] {
        // More than one level shows that the load still saw mip creation switched on while the
        // other thread was changing a different option.
        for (int i = 0; i < 50; ++i)
            EXPECT_GT(Load("rgb.png")->getLevelCount(), 1u);
        loading = false;
    });
    for (bool batching = false; loading; batching = !batching)
        GLDriver().setOption(EDO_BATCHING, batching);
    worker.join();
    // The worker's textures are released by now, but the GL work they queued still has to run on
    // this thread.
    FinishTasks();
}

TEST_F(Textures, TakeTheOptionsThatOnlyTheirOwnThreadScoped)
{
    // A car loads on a worker with choices of its own while the drawing thread goes on loading menu textures.
    GLDriver().setOption(EDO_CREATE_MIPMAPS, true);
    // The semaphores fix the order: the worker opens its scopes, this thread loads with them open,
    // and then the worker loads inside them.
    std::binary_semaphore scoped(0);
    std::binary_semaphore loaded(0);
    std::vector<TexturePtr> plain;
    std::thread worker([&] {
        const SNoMipmaps noMipmaps(GLDriver());
        scoped.release();
        loaded.acquire();
        // The two files need different halves of the scope: the first brings its own levels, while
        // the second would get made ones.
        plain = {Load("noise1.pvr"), Load("rgb.png")};
    });
    scoped.acquire();
    EXPECT_EQ(Load("noise0.pvr")->getLevelCount(), 6u) << "the file's mip levels";
    // The chain is 13x7, 6x3, 3x1 and 1x1, so four levels.
    EXPECT_EQ(Load("rgba.png")->getLevelCount(), 4u) << "mip levels made for a 13x7 picture";
    loaded.release();
    worker.join();
    FinishTasks();

    for (const TexturePtr& texture : plain)
        EXPECT_EQ(texture->getLevelCount(), 1u) << texture->getName();
    EXPECT_TRUE(GLDriver().hasOption(EDO_CREATE_MIPMAPS));
    EXPECT_TRUE(Manager().getOption(CTextureManager::UseFileMipmaps));
}

TEST_F(Textures, KeepTheirOptionsThroughScopesThatOverlapOnTwoThreads)
{
    GLDriver().setOption(EDO_CREATE_MIPMAPS, true);
    std::binary_semaphore opened(0);
    std::binary_semaphore closed(0);
    // The optional lets the first scope close while the second is still open. If a scope saved and
    // restored one shared value, the second would save "off" and put that back last, leaving the
    // options off for good.
    std::optional<SNoMipmaps> first(GLDriver());
    std::thread worker([&] {
        const SNoMipmaps second(GLDriver());
        opened.release();
        closed.acquire();
    });
    opened.acquire();
    first.reset();
    closed.release();
    worker.join();

    EXPECT_TRUE(GLDriver().hasOption(EDO_CREATE_MIPMAPS));
    EXPECT_TRUE(Manager().getOption(CTextureManager::UseFileMipmaps));
    EXPECT_EQ(Load("noise0.pvr")->getLevelCount(), 6u);
}

TEST_F(Textures, KeepTheirSamplingThroughANewShapeAndThroughAttributes)
{
    const TexturePtr texture = Load("noise0.pvr");
    texture->setWrap(E_TEXTURE_AXIS::T, E_TEXTURE_CLAMP::Mirror);
    // The same object and id must live on with the new storage, so that pointers and ids held
    // elsewhere stay valid.
    ASSERT_TRUE(GLDriver().recreateTexture(*texture, {.format = L8, .width = 64, .height = 1}));
    EXPECT_EQ(texture->getMinFilter(), E_TEXTURE_FILTER::Linear);
    EXPECT_EQ(Manager().getTextureById(texture->getId()), texture);
    *CScopedTextureMap(*texture, E_TEXTURE_ACCESS::Write).get() = 77;
    EXPECT_EQ(Draw(texture)[0], 77);

    const auto attributes = GLDriver().getDevice()->getFileSystem()->createEmptyAttributes();
    texture->writeAttributes(*attributes);
    const TexturePtr other = AddEmpty("other");
    other->readSamplingState(*attributes);
    // The wrap was set before the new shape and is read just here, so this check covers both the
    // reshaping and the trip through the attributes.
    EXPECT_EQ(other->getWrap(E_TEXTURE_AXIS::T), E_TEXTURE_CLAMP::Mirror);
}

TEST_F(Textures, ComeFromSplitAndMultiArchivesAlsoWhenDeferred)
{
    const host::LogCapture log;
    EXPECT_FALSE(Load("split.tga"));
    Manager().setOption(CTextureManager::ReadArchives, true);
    for (const bool deferred : {false, true})
    {
        // The previous turn's textures are released at the end of the loop body, so the deferred
        // turn loads from the archives again.
        Manager().setOption(CTextureManager::DeferData, deferred);
        const TexturePtr split = Load("split.tga");
        ASSERT_TRUE(split && split->getLinkedTexture());
        EXPECT_EQ(split->isBound(), !deferred);
        EXPECT_EQ(split->getLinkedChannel(), 2u);
        EXPECT_EQ(Draw(split), ReadFixture("rgb.png.rgba"));
        EXPECT_EQ(Draw(split->getLinkedTexture()), ReadFixture("grey.png.rgba"));
        EXPECT_EQ(Draw(Load("multi.tga")), ReadFixture("rgb.png.rgba"));
    }
    // The second file is tried only because the first gives null; both messages are then expected
    // in the log.
    EXPECT_FALSE(Load("no-alpha.tga") || Load("bad-channel.tga"));
    EXPECT_TRUE(log.Contains("incomplete split texture (no alpha)") && log.Contains("invalid alpha channel: 4"));
    // Failed loads must leave nothing registered, neither the picture nor its linked part.
    EXPECT_EQ(Manager().getTextureCount(), DeviceTextureCount());
}

TEST_F(Textures, DefaultsAreMadeOnceInTheirColour)
{
    const auto get = [&] {
        return Manager().getDefaultTexture(E_DEFAULT_TEXTURE::NotFound, E_TEXTURE_TYPE::Texture2D);
    };
    EXPECT_EQ(Draw(get()), (Bytes{0xFF, 0x00, 0x80, 0xFF}));
    EXPECT_EQ(Manager().findTexture("ombrel::texture-not-found-2d"), get());
    EXPECT_EQ(Manager().getDefaultTexture(E_DEFAULT_TEXTURE::BindFailed, E_TEXTURE_TYPE::CubeMap)->getName(),
              "ombrel::texture-bind-failed-cube-map");
    // The manager keeps the defaults itself, as no caller holds them here. Two are counted, the 2D
    // and the cube one, however often get() ran.
    EXPECT_EQ(Manager().removeAll(), 2u);
}

TEST_F(Textures, ColourKeyClearsOneColourAndMakesTheRestOpaque)
{
    const TexturePtr texture = AddEmpty("keyed");
    texture->resetDescription({.format = A8R8G8B8, .width = 3}, A8R8G8B8, E_TEXTURE_LAYOUT::Linear);
    // Three texels in the order alpha, red, green, blue. The texture borrows this memory, so the
    // calls below change the vector itself.
    Bytes pixels{9, 1, 2, 3, 9, 3, 2, 1, 9, 5, 5, 5};
    texture->setBorrowedData(pixels.data(), false);
    // The first texel matches in red, green and blue, although its alpha is 9 and the key's is 0:
    // alpha takes no part. It becomes all zero, and the others get alpha 255.
    Manager().makeColorKeyChannel(texture, {1, 2, 3, 0});
    EXPECT_EQ(pixels, (Bytes{0, 0, 0, 0, 255, 3, 2, 1, 255, 5, 5, 5}));
    // The key is now the third texel's 5, 5, 5. The texel cleared before turns opaque again, so
    // keys do not add up; its old colour stays lost.
    Manager().makeColorKeyChannelFromPixel(texture, {2, 0});
    EXPECT_EQ(pixels, (Bytes{255, 0, 0, 0, 255, 3, 2, 1, 0, 0, 0, 0}));
}

class BackgroundLoading : public Textures
{
protected:
    BackgroundLoading() { Director().StartThread<dravo::TaskThread<dravo::CPU_TASK>>(Workers(), 1); }

    // The worker has to be gone before the base class takes the device down, since its tasks may
    // still use the textures.
    ~BackgroundLoading() override
    {
        constexpr unsigned kWorkerExitLimitMs = 10'000;
        EXPECT_TRUE(Director().StopAndReapThreads(Workers(), kWorkerExitLimitMs));
    }

    /// A frame that draws these textures.
    void RunFrame(std::initializer_list<TexturePtr> textures)
    {
        // Idle time is counted in ticks, so each frame advances the clock once, before its draws
        // mark textures as used.
        timer::tick();
        for (const TexturePtr& texture : textures)
            Draw(texture);
        while (dravo::TaskManager::GetInstance<dravo::CPU_TASK>().HasPendingTasks())
            std::this_thread::yield();  // Leaves the work to the worker.
        FinishTasks();
    }

private:
    static dravo::TaskDirector& Director() { return dravo::TaskDirector::GetInstance(); }
    static dravo::TaskDirector::ThreadList& Workers() { return Director().GetThreadList<dravo::CPU_TASK>(); }
};

TEST_F(BackgroundLoading, EvictsIdleTexturesWhichComeBackIdentical)
{
    // Six levels take 4096 + 1024 + 256 + 64 + 16 + 4 = 5460 bytes, so the budget of twice that
    // holds exactly two of the three textures.
    const uint32_t size = pixel_format::computeMipChainSize(R8G8B8A8, 32, 32, 1, 6);
    const STextureBudget& budget = UsePolicy(2 * size);
    TexturePtr idle = Load("noise0.pvr"), busy = Load("noise1.pvr"), late = Load("noise2.pvr");
    // The placeholder is the file's 2x2 level 4; the full data is not read until a frame draws the
    // texture.
    EXPECT_EQ(Draw(idle->getPlaceholder()), NoiseLevel("noise0.pvr", 4));
    EXPECT_FALSE(idle->isLoaded());

    RunFrame({idle, busy});
    for (uint32_t idleTicks = 1; idleTicks <= STextureBudget::kIdleTicks; ++idleTicks)
    {
        // At this point the idle texture has missed idleTicks - 1 frames and must still be loaded,
        // though another waits for its room. It is evicted in the last frame of the loop, after
        // kIdleTicks frames without a draw.
        EXPECT_TRUE(idle->isLoaded() && !late->isLoaded()) << idleTicks;
        RunFrame({busy, late});
    }
    EXPECT_TRUE(busy->isLoaded() && late->isLoaded());
    EXPECT_FALSE(idle->isLoaded() || idle->isBound());
    EXPECT_EQ(budget.getUsedBytes(), 2 * size);
    EXPECT_EQ(Draw(late), NoiseLevel("noise2.pvr", 0));

    // Releasing a texture returns its bytes to the budget at once, so the evicted one can come
    // back in the next frame without waiting for another to go idle.
    late.reset();
    EXPECT_EQ(budget.getUsedBytes(), size);
    RunFrame({idle});
    for (uint32_t level = 0; level < idle->getLevelCount(); ++level)
        EXPECT_EQ(Draw(idle, level), NoiseLevel("noise0.pvr", level));
}

TEST_F(BackgroundLoading, KeepsThePlaceholderWhenTheFileHasGoneBad)
{
    const test::TempDir folder;
    const std::string bytes = test::ReadFile(test::Fixture("dxt5.dds"));
    test::WriteFile(folder / "t.dds", bytes);
    // One megabyte leaves ample room, so the budget cannot be what keeps the texture from loading.
    const STextureBudget& budget = UsePolicy(1 << 20);
    const TexturePtr texture = Manager().getTexture((folder / "t.dds").string());
    // The file is cut short after the placeholder was made from the whole one, so it is the later
    // background read that fails.
    test::WriteFile(folder / "t.dds", bytes.substr(0, 150));

    const host::LogCapture log;
    RunFrame({texture});
    EXPECT_TRUE(log.Contains("t.dds: failed to load data"));
    EXPECT_EQ(Manager().getBindableTexture(texture), texture->getPlaceholder());
    // The failed load must give back what it reserved, or the budget would shrink with every bad
    // file.
    EXPECT_EQ(budget.getUsedBytes(), 0u);
}

}  // namespace
}  // namespace ombrel::video
