/*
 * Starts the whole player for a test, runs movies on its one surface and shuts it down again. load
 * and clip throw with a reason instead of returning null, so a test can use their results
 * unchecked.
 */
#include "SwfPlayer/Support/MovieTest.h"

#include "Support/TestFiles.h"
#include "swfplayer/host/Context.h"

namespace swfplayer
{

MovieTest::MovieTest()
{
    initialize({.hostInterface = &host});
    surface = std::make_unique<cvuic::ExtensionFX>();
}

MovieTest::~MovieTest()
{
    // The surface goes first, since its characters are counted next; the log is then emptied so
    // that the last check sees just what shutdown writes.
    surface.reset();
    EXPECT_EQ(Character::getLiveCount(), 0);
    takeLog();
    shutdown();
    EXPECT_EQ(takeLog(), "");
}

SpriteInstance& MovieTest::load(const std::filesystem::path& file)
{
    surface->load((test::Fixture() / file).c_str());
    if (!surface->getRoot())
        throw std::runtime_error("cannot load " + file.string() + ": " + takeLog());
    step();
    return *surface->getRoot()->getRootMovie();
}

void MovieTest::step(int frames)
{
    constexpr int kLongerThanAnyFrameMs = 1000;
    while (frames-- > 0)
        surface->update(kLongerThanAnyFrameMs, false);
}

SpriteInstance& MovieTest::clip(const char* path)
{
    auto* found = objectCast<SpriteInstance>(surface->findCharacter(path));
    if (!found)
        throw std::runtime_error(std::string("no clip at ") + path);
    return *found;
}

}  // namespace swfplayer
