/*
 * Feeds broken, cut and endlessly nested movies to the player and expects it to survive and, where
 * the damage is known, to say so in its log. One helper takes a file through its whole life, from
 * loading over playing, clicking, seeking and drawing to unloading, so damage can surface at any
 * of these stages. Altered bytes are first written to a temporary file, because loading goes by
 * path.
 */
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/MovieTest.h"
#include "swfplayer/core/function/ScriptGuard.h"

#include <random>

namespace swfplayer
{
namespace
{

class DamagedMovie : public MovieTest
{
protected:
    // A damaged script may loop forever, so the limit is lowered to keep the tests short. It is
    // static, and the destructor has to restore it for tests that run later.
    DamagedMovie() { ScriptGuard::setStepLimit(20'000); }
    ~DamagedMovie() override { ScriptGuard::setStepLimit(ScriptGuard::kDefaultStepLimit); }

    /// Loads, plays, touches and draws the movie as far as it lets itself be, and gives the log.
    std::string exercise(const std::filesystem::path& file)
    {
        surface->load(file.c_str());
        surface->setViewport(0, 0, 1024, 768, ScaleMode::ShowAll);
        step(3);
        surface->setCursorState({100, 100, true}, 0);
        surface->setCursorState({100, 100, false}, 0);
        // A movie that failed to load has no root clip, so the seeking is skipped while the
        // drawing and unloading still run.
        if (auto* root = objectCast<SpriteInstance>(surface->getRootHandle().getCharacter()))
        {
            // At most frame 50, since a damaged header may claim a huge number of frames.
            root->gotoFrame(std::min(root->getFrameCount() - 1, 50));
            root->gotoFrame(0);
            root->getBound();
        }
        surface->render();
        // Unloads before the log is taken, so that messages from the teardown are part of it.
        surface->unload();
        return takeLog();
    }

    std::string exerciseBytes(std::string_view bytes)
    {
        test::WriteFile(folder / "damaged.swf", bytes);
        return exercise(folder / "damaged.swf");
    }

    static constexpr const char* kSamples[] = {"timeline.swf", "actions.swf", "buttons.swf", "scripted.swf"};
    test::TempDir folder;
};

TEST_F(DamagedMovie, WhatIsNoMovieDoesNotLoad)
{
    test::WriteFile(folder / "other.swf", "ZWS\x0A and so on");
    for (const auto& [file, message] : {std::pair{"other.swf", "SWF header"}, {"missing.swf", "can't open"}})
    {
        surface->load((folder / file).c_str());
        EXPECT_EQ(surface->getRoot(), nullptr) << file;
        EXPECT_NE(takeLog().find(message), std::string::npos) << file;
    }
}

TEST_F(DamagedMovie, EveryTruncationIsLogged)
{
    // The end of a compressed file is a checksum, which is never reached.
    constexpr size_t kUnreadTail = 6;
    for (const char* sample : kSamples)
    {
        const std::string bytes = test::ReadFile(test::Fixture(sample));
        // The step gives about forty cuts per sample, beginning with an empty file. Below eight
        // bytes the header itself is incomplete, hence the different message.
        for (size_t size = 0; size < bytes.size() - kUnreadTail; size += 1 + bytes.size() / 40)
        {
            const std::string log = exerciseBytes(bytes.substr(0, size));
            EXPECT_NE(log.find(size < 8 ? "SWF header" : "cut short"), std::string::npos) << sample << " " << size;
        }
    }
}

TEST_F(DamagedMovie, MutationsDoNoHarm)
{
    // The fixed seed repeats the same mutations in each run, so a failure can be reproduced.
    std::mt19937 chance(1);
    for (const char* sample : kSamples)
    {
        const std::string bytes = test::ReadFile(test::Fixture(sample));
        for (int round = 0; round < 150; ++round)
        {
            std::string mutated = bytes;
            // Changes one to four bytes and spares the first three, the signature, without which
            // the file would be refused before its contents are read. The log is not checked: a
            // crash or a hang is the failure.
            for (int count = 0; count <= round % 4; ++count)
                mutated[3 + chance() % (bytes.size() - 3)] = static_cast<char>(chance());
            exerciseBytes(mutated);
        }
    }
}

TEST_F(DamagedMovie, RunawayStructuresAreStopped)
{
    const std::pair<const char*, const char*> kCases[] = {
        {"contains-itself.swf", "nested too deeply"},
        {"doubles.swf", "too many"},
        {"nested-definitions.swf", "addCharacter tag appears in sprite tags"},
        {"imports-itself.swf", "unknown cid = 1"},
        {"surplus-frames.swf", "unknown cid = 7"},
    };
    for (const auto& [file, message] : kCases)
        EXPECT_NE(exercise(test::Fixture(file)).find(message), std::string::npos) << file;
}

}  // namespace
}  // namespace swfplayer
