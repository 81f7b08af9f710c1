/*
 * Checks that zip, pak and folder sources give the right bytes, names and errors, first through a
 * file system that mounts them and then through the zip and pak readers directly. The mounted
 * tests share a fixture whose helper picks the mount call from the file name and whose log capture
 * runs for the whole test. Expected bytes come from the unpacked "loose" folder, from a small
 * table or from literals in the tests. The CRC list is a process-wide singleton, so the test that
 * fills it has to empty it again.
 */
#include "IoTestHelpers.h"
#include "Support/TestFiles.h"
#include "dravo/file/FileCrcList.h"
#include "host/Log.h"
#include "ombrel/io/CDravoFileList.h"
#include "ombrel/io/CDravoFileSystem.h"
#include "ombrel/io/archive/CPakReader.h"
#include "ombrel/io/archive/CZipReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

namespace ombrel::io
{
namespace
{

using test::Fixture;

// Contents of both small.zip and small.pak. "stored bytes" must stay uncompressed inside the zip,
// because TellsWhereAnEntryLies searches the raw archive for that text.
const std::map<std::string, std::string> kSmallEntries = {
    {"stored.txt", "stored bytes"},
    {"deflated.txt", "deflated bytes deflated bytes deflated bytes deflated bytes "},
};

class FileSystem : public testing::Test
{
protected:
    // The extension picks the kind: .zip, then .pak, and every other name is mounted as a folder.
    // poolSize reaches only the zip call; for the other two kinds it is ignored.
    bool mount(const std::string& name, uint32_t poolSize = 0)
    {
        if (name.ends_with(".zip"))
            return m_files.addZipArchive(Fixture(name), false, false, poolSize);
        return name.ends_with(".pak") ? m_files.addPakArchive(Fixture(name), false, false)
                                      : m_files.addUnzipArchive(Fixture(name));
    }

    CDravoFileSystem m_files;
    host::LogCapture m_log;
};

TEST_F(FileSystem, ReadsEveryKindOfArchiveByteForByteFromSeveralThreads)
{
    // stored.zip runs twice, without a pool and with a pool size of 2. Four threads read at once,
    // one per name, so in the second run there are more readers than the pool size.
    const std::pair<const char*, uint32_t> archives[] = {
        {"stored.zip", 0},     {"stored.zip", 2},    {"deflated.zip", 0}, {"streamed.zip", 0}, {"python-zip64.zip", 0},
        {"info-zip64.zip", 0}, {"commented.zip", 0}, {"all.pak", 0},      {"loose", 0}};
    const std::string names[] = {"textures/Car.png", "text.txt", "empty", std::string(56, 'n')};
    for (const auto& [archive, poolSize] : archives)
    {
        ASSERT_TRUE(mount(archive, poolSize));
        std::vector<std::jthread> readers;
        for (const std::string& name : names)
            readers.emplace_back([&, archive = archive] {
                // The unpacked file is the reference. A failed ASSERT in here leaves only this
                // thread's lambda, so the other readers and the main thread carry on.
                const std::string expected = test::ReadFile(Fixture("loose") / name);
                for (int round = 0; round < 20; ++round)
                    ASSERT_TRUE(contentsOf(m_files.openFile(name)) == expected) << name << " in " << archive;
            });
        // Destroying a jthread joins it, so every reader has finished before the archives are
        // removed below.
        readers.clear();

        // A file opened before the unmount must stay readable after it. The last check asks only
        // that the read succeeds; it doesn't compare bytes.
        const auto survivor = m_files.openFile("text.txt");
        m_files.removeAllArchives();
        EXPECT_FALSE(m_files.fileExists("text.txt"));
        EXPECT_TRUE(contentsOf(survivor));
    }
}

TEST_F(FileSystem, KeepsReadingAMountedArchiveWhenAnotherIsRenamedOverIt)
{
    const std::pair<const char*, uint32_t> archives[] = {{"small.zip", 0}, {"small.zip", 2}, {"small.pak", 0}};
    for (const auto& [archive, poolSize] : archives)
    {
        const test::TempDir dir;
        const std::string path = dir / archive;
        // Works on a copy, because the archive is replaced below and the fixture must stay as it
        // is for other tests.
        test::WriteFile(path, test::ReadFile(Fixture(archive)));
        ASSERT_TRUE(std::string_view(archive).ends_with(".pak") ? m_files.addPakArchive(path, false, false)
                                                                : m_files.addZipArchive(path, false, false, poolSize));
        const auto openedBefore = m_files.openFile("stored.txt");

        // The new bytes go to a second file that is then renamed over the path. Writing straight
        // to the path would change the mounted file itself instead of putting another file in its
        // place.
        test::WriteFile(dir / "new", test::ReadFile(Fixture("all.pak")));
        std::filesystem::rename(dir / "new", path);
        for (const auto& [name, expected] : kSmallEntries)
            EXPECT_EQ(contentsOf(m_files.openFile(name)), expected) << name << " in " << archive << " " << poolSize;
        // The clone is made after the rename from a file opened before it, so it too must still
        // lead to the old archive.
        EXPECT_EQ(contentsOf(openedBefore->clone(false)), kSmallEntries.at("stored.txt")) << archive;
        m_files.removeAllArchives();
    }
}

TEST_F(FileSystem, SearchesZipsThenPaksThenFoldersEachInMountingOrder)
{
    // Mounted out of search order on purpose: the folder comes first here but is searched last,
    // and the pak is mounted before both zips. Only first.zip and second.zip depend on their
    // mounting order.
    for (const char* archive : {"fourth", "third.pak", "first.zip", "second.zip"})
        ASSERT_TRUE(mount(archive));
    for (const char* archive : {"first.zip", "second.zip", "third.pak", "fourth"})
    {
        // Each "who" holds the name of its own archive, so the text tells which one answered.
        // Removing that archive uncovers the next, and removing it a second time must report
        // false.
        EXPECT_EQ(contentsOf(m_files.openFile("who")), archive);
        EXPECT_TRUE(m_files.removeArchive(Fixture(archive)));
        EXPECT_FALSE(m_files.removeArchive(Fixture(archive)));
    }
    EXPECT_EQ(m_files.openFile("who"), nullptr);
    // With nothing mounted, a path that exists on disk still opens.
    EXPECT_EQ(contentsOf(m_files.openFile(Fixture("fourth/who"))), "fourth");
}

TEST_F(FileSystem, NamesCannotLeadOutOfAMountedFolder)
{
    mount("loose");
    // A ".." that stays inside the folder is allowed. The names below climb above it towards
    // all.pak, which really lies beside "loose" in the fixtures, so a lookup that escaped would
    // find a file.
    EXPECT_TRUE(m_files.fileExists("textures/../text.txt"));
    for (const char* name : {"../all.pak", "textures/../../all.pak", "/../all.pak", "..\\all.pak"})
    {
        EXPECT_FALSE(m_files.fileExists(name)) << name;
        EXPECT_EQ(m_files.openFile(name), nullptr) << name;
    }
}

TEST_F(FileSystem, RefusesToMountWhatIsNoArchive)
{
    // Each file is offered to the wrong mount call, and one doesn't exist. Every refusal must also
    // leave the file's name in the log.
    EXPECT_FALSE(m_files.addZipArchive(Fixture("all.pak")));
    EXPECT_FALSE(m_files.addPakArchive(Fixture("small.zip")));
    EXPECT_FALSE(m_files.addZipArchive("missing.zip"));
    for (const char* name : {"all.pak", "small.zip", "missing.zip"})
        EXPECT_TRUE(m_log.Contains(name)) << name;
}

TEST_F(FileSystem, GivesAllSpellingsOfAFileOneName)
{
    mount("fourth");
    // With both options on, a name found in the zip comes back without its folder and in lower
    // case: "x\CAR.png" gives "car.png".
    m_files.addZipArchive(Fixture("stored.zip"), true, true);
    EXPECT_EQ(m_files.getAbsolutePath("x\\CAR.png"), "car.png");
    // A name found in a mounted folder becomes its path on disk, after "a/.." has cancelled out.
    // The next name is found nowhere and is only tidied: "b\.." drops out and leaves "/a/c".
    EXPECT_EQ(m_files.getAbsolutePath("./a/../who"), Fixture("fourth/who"));
    EXPECT_EQ(m_files.getAbsolutePath("/a/./b\\..\\c"), "/a/c");

    EXPECT_EQ(m_files.getFileDirectory("a/b\\c.d"), "a/b");
    EXPECT_EQ(m_files.getFileDirectory("c.d"), ".");
    // Only the last extension is cut, and a dot in a folder name, as in the next case, doesn't
    // count as one.
    EXPECT_EQ(m_files.getFileBaseName("a/c.d.e", false), "c.d");
    EXPECT_EQ(m_files.getFileBaseName("a.b/c", false), "c");
}

TEST_F(FileSystem, ListsDirectoriesFirstAndIgnoresCase)
{
    const test::TempDir dir;
    // Writing "z/inner" makes z a directory, so the expected order is z, a, B. Comparing by
    // character code would put B before a.
    for (const char* name : {"B", "a", "z/inner"})
        test::WriteFile(dir / name, "123");
    m_files.setWorkingDirectory(dir.Path());

    const auto list = m_files.createFileList();
    ASSERT_EQ(list->getFileCount(), 3u);
    EXPECT_TRUE(list->isDirectory(0));
    EXPECT_EQ(list->getFullFileName(1), dir / "a");
    EXPECT_EQ(list->getFileSize(2), 3u);
    // Index 3 is one past the last entry and gives null.
    EXPECT_EQ(list->getFullFileName(3), nullptr);
}

TEST_F(FileSystem, AppliesACrcListOnlyWithItsKey)
{
    const test::TempDir dir;
    const std::string path = dir / "files";
    // The list's names stand in a companion file at the same path with ".crc" added; addFileList
    // is given only the path of the list.
    test::WriteFile(path + ".crc", "a.bin b/ü.bin");
    auto& list = dravo::FileCrcList::GetInstance();
    for (const int key : {7, -300, 1'000'003})
    {
        test::WriteFile(path, test::ReadFile(Fixture("key" + std::to_string(key) + ".list")));
        // Key 0 and a key that is off by one must both be refused and leave the shared list
        // without entries, which the Check below confirms before the right key is tried.
        EXPECT_FALSE(m_files.addFileList(path, 0));
        EXPECT_FALSE(m_files.addFileList(path, key + 1));
        EXPECT_FALSE(list.Check("a.bin", "abc", 3));
        EXPECT_TRUE(m_files.addFileList(path, key));
        EXPECT_TRUE(list.Check("a.bin", "abc", 3) && list.Check("b/ü.bin", "de", 2));
        // The singleton would otherwise carry these entries into the next key's round, where the
        // check after the refused keys would fail.
        list.Clear();
    }
}

TEST(Archives, MatchNamesByTheirOptions)
{
    // The last two columns say whether stored.zip and all.pak find the name. With paths ignored,
    // "x\Car.png" matches by its last part, yet "/Car.png" does not match. The last row differs
    // between the two because the pak reader has no option to ignore case.
    const struct
    {
        const char* name;
        bool ignoreCase, ignorePaths, inZip, inPak;
    } cases[] = {
        {"textures/Car.png", false, false, true, true}, {"Car.png", false, false, false, false},
        {"x\\Car.png", false, true, true, true},        {"/Car.png", false, true, false, false},
        {"CAR.PNG", false, true, false, false},         {"y/CAR.PNG", true, true, true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CZipReader(createReadFile(Fixture("stored.zip")), c.ignoreCase, c.ignorePaths).findFile(c.name) >= 0,
                  c.inZip)
            << c.name;
        EXPECT_EQ(CPakReader(createReadFile(Fixture("all.pak")), c.ignorePaths).findFile(c.name) >= 0, c.inPak)
            << c.name;
    }
}

TEST(ZipArchive, TakesBackslashesForSlashes)
{
    for (const bool ignorePaths : {false, true})
    {
        // The entry must be found under either slash, whether or not paths are ignored.
        CZipReader zip(createReadFile(Fixture("backslashes.zip")), false, ignorePaths);
        EXPECT_EQ(contentsOf(zip.openFile("textures/Car.png")), "car") << ignorePaths;
        EXPECT_EQ(contentsOf(zip.openFile("textures\\Car.png")), "car") << ignorePaths;
    }
}

TEST(ZipArchive, TellsEntriesOfOneNameInTwoFoldersApart)
{
    // Ignoring paths and case reduces both entries to x.txt, so the folder in the request has to
    // decide between them.
    CZipReader zip(createReadFile(Fixture("folders.zip")), true, true);
    // Started after the archive is opened, so the emptiness check below concerns only the lookups.
    host::LogCapture log;
    EXPECT_EQ(contentsOf(zip.openFile("b/x.txt")), "in b");
    EXPECT_EQ(contentsOf(zip.openFile("A\\X.txt")), "in a");
    EXPECT_TRUE(log.Text().empty()) << log.Text();
    // No folder, or one that fits neither entry, leaves the choice open. A file is still returned,
    // but the log must name both candidates.
    for (const char* unclear : {"x.txt", "c/x.txt"})
    {
        log.Clear();
        EXPECT_TRUE(zip.openFile(unclear)) << unclear;
        EXPECT_TRUE(log.Contains(std::string(unclear) + " in ")) << log.Text();
        EXPECT_TRUE(log.Contains("folders.zip could be a/x.txt or b/x.txt")) << log.Text();
    }
}

TEST(ZipArchive, TellsWhereAnEntryLies)
{
    const std::string bytes = test::ReadFile(Fixture("small.zip"));
    const auto file = fileOver(bytes);
    // The check for a zip must put the position back where it found it. The reader below is then
    // handed the file still standing at 100 and must cope with that.
    file->seek(100);
    EXPECT_TRUE(CZipReader::isZipFile(*file));
    EXPECT_EQ(file->getPos(), 100);
    EXPECT_FALSE(CZipReader::isZipFile(*fileOver("PK")));

    // Receives the position of the entry's data within the archive. As the entry is stored
    // uncompressed, searching the raw bytes gives the same number.
    int32_t offset = 0;
    CZipReader(file, true, true).openFile("stored.txt", &offset);
    EXPECT_EQ(size_t(offset), bytes.find("stored bytes"));
}

TEST(ZipArchive, ReusesPooledStreamsAndReleasesIdleOnes)
{
    const auto zip = makeCounted<CZipReader>(createReadFile(Fixture("stored.zip")), true, true, 4);
    std::vector<boost::intrusive_ptr<IReadFile>> open;
    // Five files are opened against a pool size of 4, then four are dropped. The first release
    // call returns 0 although files have just been let go; the second, after one more open,
    // returns 3. The expected counts depend on this order of calls.
    for (int i = 0; i < 5; ++i)
        open.push_back(zip->openFile("text.txt"));
    open.resize(1);
    EXPECT_EQ(zip->releaseUnusedStreams(), 0);
    open.push_back(zip->openFile("car.png"));
    EXPECT_EQ(zip->releaseUnusedStreams(), 3);
}

TEST(ZipArchive, RefusesAnUnknownMethod)
{
    const host::LogCapture log;
    EXPECT_EQ(CZipReader(createReadFile(Fixture("bzip2.zip")), true, true).openFile("stored.txt"), nullptr);
    EXPECT_TRUE(log.Contains("file has unsupported compression method.: stored.txt"));
}

TEST(ZipArchive, DamageToAnyByteGivesTheRightBytesOrAnErrorNamingTheFile)
{
    const std::string intact = test::ReadFile(Fixture("small.zip"));
    for (size_t at = 0; at < intact.size(); ++at)
        for (const int mask : {0x01, 0x08, 0xff})
        {
            // XOR with a nonzero mask changes the byte in every round: 0x01 and 0x08 flip one bit,
            // 0xff flips all eight. The copy is declared before the reader, which reads from it
            // without owning it.
            std::string damaged = intact;
            damaged[at] ^= static_cast<char>(mask);
            host::LogCapture log;
            CZipReader reader(fileOver(damaged, "damaged.zip"), false, false);
            for (const auto& [name, expected] : kSmallEntries)
            {
                const auto file = reader.openFile(name);
                // Damage has to show when the entry is opened. If a file is returned and its read
                // then fails, contentsOf gives nothing, which doesn't equal the expected text, so
                // the test fails. The log is new for each damaged byte, and a message from opening
                // the archive counts for both entries.
                ASSERT_TRUE(file ? contentsOf(file) == expected : log.Contains("damaged.zip"))
                    << name << ", byte " << at;
            }
        }
}

TEST(Archives, AreInvalidWhenCutShortAnywhere)
{
    const host::LogCapture log;
    const std::string zip = test::ReadFile(Fixture("small.zip"));
    const std::string pak = test::ReadFile(Fixture("small.pak"));
    // Covers each length from 0 up to one byte short; the complete archive is left out.
    for (size_t size = 0; size < zip.size(); ++size)
        EXPECT_FALSE(CZipReader(fileOver({zip.data(), size}), false, false).isValid()) << size;
    for (size_t size = 0; size < pak.size(); ++size)
        EXPECT_FALSE(CPakReader(fileOver({pak.data(), size}), false).isValid()) << size;

    std::string oversized = pak;
    oversized.back() = '\xff';  // the top byte of the last entry's length
    // One impossible length must void the whole archive, not just its own entry, hence the count
    // of 0.
    EXPECT_EQ(CPakReader(fileOver(oversized), false).getFileCount(), 0);
}

}  // namespace
}  // namespace ombrel::io
