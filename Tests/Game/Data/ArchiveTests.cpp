/*
 * Opens fixture archives through CCustomFileSystem and compares the entries that come back as
 * plain strings. The parameterised tests run the same checks on three archives that hold the same
 * entries: lookup, use from several threads, and damaged bytes given straight to the two reader
 * classes. The remaining tests cover which archive answers first, links that lead out of an
 * archive, and the reuse of inflated scene files.
 */
#include "Data/Archives/CCustomFileSystem.h"
#include "Support/TestFiles.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

std::string Archive(const std::string& name)
{
    return test::Fixture("archives") / name;
}

// A null file and a failed read both give "(none)", so a missing entry stays distinct from an
// empty one, which gives "".
std::string Contents(const boost::intrusive_ptr<ombrel::io::IReadFile>& file)
{
    const auto bytes = file ? file->readRemaining() : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

// 500 times six characters make 3000 bytes, which must equal the scene entry of the fixtures.
std::string SceneBytes()
{
    std::string bytes;
    for (int i = 0; i < 500; ++i)
        bytes += "scene ";
    return bytes;
}

class EachArchive : public testing::TestWithParam<std::string>
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // archive being there.
    void SetUp() override { ASSERT_TRUE(fileSystem.addArchive(Archive(GetParam()))); }

    host::LogCapture log;
    CCustomFileSystem fileSystem;
};

TEST_P(EachArchive, FindsEntriesWhateverTheirCaseAndFolder)
{
    for (const char* name : {"car.png", "CAR.png", "some/where\\Car.PNG"})
        EXPECT_EQ(Contents(fileSystem.openFile(name)), "paint") << name;
    EXPECT_EQ(Contents(fileSystem.openFile("empty.txt")), "");
    EXPECT_TRUE(fileSystem.fileExists("SCENE.BDAE"));
    // A leading slash is not dropped the way a folder is.
    EXPECT_FALSE(fileSystem.fileExists("/car.png"));

    // Opened before the archive is removed, this file must keep whatever it needs to be read
    // afterwards.
    const auto stillOpen = fileSystem.openFile("car.png");
    EXPECT_TRUE(fileSystem.removeArchive(Archive(GetParam())));
    EXPECT_FALSE(fileSystem.fileExists("car.png"));
    EXPECT_EQ(Contents(stillOpen), "paint");
}

TEST_P(EachArchive, ServesManyThreadsEachFromTheStart)
{
    const std::string scene = SceneBytes();
    // Declared after the scene text the threads refer to, so the jthread destructors join them
    // before that text goes away.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([&] {
            for (int round = 0; round < 100; ++round)
            {
                // Switching between two entries makes a read position or buffer shared by the
                // threads show up as wrong contents.
                ASSERT_EQ(Contents(fileSystem.openFile("scene.bdae")), scene);
                ASSERT_EQ(Contents(fileSystem.openFile("car.png")), "paint");
            }
        });
    }
}

TEST_P(EachArchive, NeverYieldsPartOfAnEntry)
{
    const std::string whole = test::ReadFile(Archive(GetParam()));
    const std::string scene = SceneBytes();
    // The reader is a temporary that lives until the end of the return expression, so Contents has
    // read the entry before the reader is destroyed.
    const auto open = [&](const std::string& bytes) {
        const auto file = ombrel::io::createMemoryFile(bytes.data(), static_cast<int32_t>(bytes.size()), "damaged");
        return Contents(CScrambledZipReader::isScrambledZipFile(*file)
                            ? CScrambledZipReader(file, {true, true}).openFile("scene.bdae")
                            : CCustomPakReader(file, {true, true}).createAndOpenFile("scene.bdae"));
    };
    for (size_t i = 0; i < std::min<size_t>(whole.size(), 400); ++i)
    {
        // A cut may miss the entry or spoil it, so both the whole scene and nothing are accepted,
        // but no shorter text.
        const std::string cut = open(whole.substr(0, i));
        ASSERT_TRUE(cut == scene || cut == "(none)") << i;

        // Under the sanitizers this shows that no field leads the reader astray.
        std::string flipped = whole;
        // Inverts all eight bits, so the byte is sure to change: 0x00 becomes 0xFF.
        flipped[i] ^= '\xFF';
        open(flipped);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachArchive, testing::Values("pak.cvk", "deflated.cvk", "stored.cvk"));

TEST(CustomFileSystem, AsksPaksFirstAndRefusesOtherFiles)
{
    host::LogCapture log;
    CCustomFileSystem fileSystem;
    for (const char* name : {"empty-pak.cvk", "empty-zip.cvk", "deflated.cvk", "other.cvk", "pak.cvk"})
        ASSERT_TRUE(fileSystem.addArchive(Archive(name))) << name;
    // Both deflated.cvk, added earlier, and pak.cvk, added later, hold "paint" under this name, so
    // neither the first nor the last place in the list decides alone.
    EXPECT_EQ(Contents(fileSystem.openFile("car.png")), "other");

    for (const char* name : {"absent.cvk", "plain.zip", "huge.cvk", "short.cvk"})
        EXPECT_FALSE(fileSystem.addArchive(Archive(name))) << name;
}

TEST(CustomFileSystem, FollowsLinksOutOfAPak)
{
    const host::LogCapture log;
    const test::TempDir folder;
    test::WriteFile(folder / "outside.txt", "outside");
    // The archive is built here because its links hold the path of the temporary folder, which is
    // not known before the test runs.
    const auto written = test::RunPython(R"(
import sys
from pathlib import Path
from Tools.formats import cvk
links = {"link.txt": sys.argv[1] + "/outside.txt", "broken.txt": sys.argv[1] + "/absent.txt"}
Path(sys.argv[1], "links.cvk").write_bytes(cvk.pack_with_links({}, links))
)",
                                         {folder.Path()});
    ASSERT_EQ(written.exitCode, 0) << written.output;

    CCustomFileSystem fileSystem;
    ASSERT_TRUE(fileSystem.addArchive(folder / "links.cvk"));
    EXPECT_EQ(Contents(fileSystem.openFile("link.txt")), "outside");
    EXPECT_EQ(fileSystem.openFile("broken.txt"), nullptr);
}

TEST(CustomFileSystem, KeepsInflatedSceneFilesUntilTold)
{
    CCustomFileSystem fileSystem;
    ASSERT_TRUE(fileSystem.addArchive(Archive("deflated.cvk")));
    // Held until the end of the test, so its buffer address cannot be given to a new buffer and
    // the last comparison stays meaningful.
    const auto first = fileSystem.openFile("scene.bdae");
    // Equal addresses show that the second open reuses the inflated bytes, even under another case
    // and folder.
    EXPECT_EQ(fileSystem.openFile("x/Scene.bdae")->getMemoryBuffer(), first->getMemoryBuffer());
    fileSystem.ClearSceneFileCache();
    EXPECT_NE(fileSystem.openFile("scene.bdae")->getMemoryBuffer(), first->getMemoryBuffer());
}

}  // namespace
