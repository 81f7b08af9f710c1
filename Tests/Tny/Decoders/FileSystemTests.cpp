/*
 * Mounts sound archives in a FileSystemInterface and checks what it finds, what it refuses and
 * that reads stay inside an entry. Contents turns a file that cannot be opened or read into
 * "(missing)", so one comparison covers both failures. When an archive is mounted, the third
 * argument decides whether a name is found whatever its folder, and the fourth whether archives
 * are asked before the disk.
 */
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "io/StreamNativeSegment.h"
#include "tny/FileSystemInterface.h"

#include <gtest/gtest.h>

namespace test
{
namespace
{

using tny::SeekOrigin;

constexpr const char* kArchives[] = {"indexed.cvk", "hashed.cvk", "plain.cvk"};

std::string Contents(tny::FileSystemInterface& files, const std::string& path)
{
    const auto file = files.OpenFile(path);
    const auto bytes = file ? file->ReadAll() : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
}

TEST(SoundArchives, FindFilesByNameOrByPath)
{
    for (const char* archive : kArchives)
    {
        SCOPED_TRACE(archive);
        tny::FileSystemInterface files;
        ASSERT_EQ(files.AddArchive(Fixture(archive), true, true, true), 0);
        // Neither case nor the kind of slash counts, and with lookup by name a wrong folder does
        // no harm.
        EXPECT_EQ(Contents(files, "any\\where/FIRST.txt"), "0123456789");
        EXPECT_EQ(Contents(files, "third.txt"), "(missing)");

        ASSERT_EQ(files.SetArchive(Fixture(archive), true, false, true), 0);
        EXPECT_EQ(Contents(files, "second.txt"), "(missing)");
        // By path, the bare name is found once the pushed directory completes it to
        // sounds/deep/second.txt.
        files.PushDirectory("sounds/deep/");
        EXPECT_EQ(Contents(files, "second.txt"), "second");
        EXPECT_EQ(files.PopDirectory(), 0);
        EXPECT_EQ(files.PopDirectory(), -1);
    }
}

TEST(SoundArchives, ComeBeforeOrAfterTheDiskAndAreNeverWritten)
{
    const TempDir folder;
    WriteFile(folder / "second.txt", "disk");
    std::filesystem::copy(Fixture("plain.cvk"), folder.Path());
    for (const bool archivesFirst : {true, false})
    {
        tny::FileSystemInterface files;
        files.AddArchive(folder / "plain.cvk", true, true, archivesFirst);
        files.OpenFile(folder / "first.txt", tny::FileMode::WriteBinary);
        // second.txt exists both on disk and in the archive, with different text, so the answer
        // shows which was asked first.
        EXPECT_EQ(Contents(files, folder / "second.txt"), archivesFirst ? "second" : "disk");
        const host::LogCapture log;
        // The archive has this entry but cannot unpack it, so it reads as missing and the log
        // gives the reason.
        EXPECT_EQ(Contents(files, "other.txt"), "(missing)");
        EXPECT_TRUE(log.Contains("unsupported compression method"));
    }
}

TEST(SoundArchives, KeepReadingTheArchiveTheyMountedWhenAnotherIsRenamedOverIt)
{
    for (const char* archive : kArchives)
    {
        SCOPED_TRACE(archive);
        const TempDir folder;
        std::filesystem::copy(Fixture(archive), folder.Path());
        tny::FileSystemInterface files;
        ASSERT_EQ(files.AddArchive(folder / archive, true, true, true), 0);
        const auto openedBefore = files.OpenFile("first.txt");

        // The rename puts 4096 bytes of x where the archive was. Going back to the path for a read
        // would find those, whether the file was opened before the rename or after it.
        WriteFile(folder / "new", std::string(4096, 'x'));
        std::filesystem::rename(folder / "new", folder / archive);
        EXPECT_EQ(Contents(files, "first.txt"), "0123456789");
        EXPECT_EQ(Contents(files, "second.txt"), "second");
        const auto bytes = openedBefore->ReadAll();
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0123456789");
    }
}

TEST(SoundArchives, KeepReadsAndSeeksInsideTheFile)
{
    tny::FileSystemInterface files;
    files.AddArchive(Fixture("indexed.cvk"), true, true, true);
    const auto file = files.OpenFile("first.txt");
    char buffer[16] = {};
    EXPECT_EQ(file->Seek(-7, SeekOrigin::End), 0);
    // From position 3 of 10, seven bytes are left, which make three whole elements of 2 bytes. The
    // odd seventh byte is not copied, so the zeroed buffer ends the string after 8.
    EXPECT_EQ(file->Read(buffer, 2, 8), 3);
    EXPECT_STREQ(buffer, "345678");
    EXPECT_EQ(file->Seek(10, SeekOrigin::Start), 0);
    // The end itself, 10, is a valid position and 11 is not; a refused seek leaves the position
    // where it was.
    EXPECT_EQ(file->Seek(11, SeekOrigin::Start), -1);
    EXPECT_EQ(file->Tell(), 10);
    EXPECT_EQ(file->Seek(-11, SeekOrigin::Current), -1);
    EXPECT_EQ(file->Read(buffer, 1, 1), 0);
}

TEST(SoundArchives, NeverHandOutAFileThatIsCutShort)
{
    const TempDir folder;
    const host::LogCapture quiet;
    for (const char* archive : kArchives)
    {
        const std::string bytes = ReadFile(Fixture(archive));
        for (size_t size = 0; size < bytes.size(); ++size)
        {
            WriteFile(folder / "cut.cvk", bytes.substr(0, size));
            tny::FileSystemInterface files;
            files.AddArchive(folder / "cut.cvk", true, true, true);
            // Holds at each cut: either the file does not open or it reads in full. Opening one
            // that then fails to read would break the equality.
            EXPECT_EQ(files.OpenFile("second.txt") != nullptr, Contents(files, "second.txt") == "second") << size;
        }
    }
    EXPECT_EQ(tny::FileSystemInterface().AddArchive(folder / "none.cvk", true, true, true), -1);
}

TEST(SoundArchives, ReadZipsThatOtherProgramsWroteAsStreams)
{
    // A zip written as a stream gives an entry's sizes after its data, so the header in front of
    // the data is not enough to read it.
    for (const char* archive : {"python-streamed.cvk", "info-zip-streamed.cvk"})
    {
        SCOPED_TRACE(archive);
        tny::FileSystemInterface files;
        ASSERT_EQ(files.AddArchive(Fixture(archive), true, true, true), 0);
        EXPECT_EQ(Contents(files, "any/FIRST.txt"), "0123456789");
        EXPECT_EQ(Contents(files, "second.txt"), "second");
        EXPECT_EQ(Contents(files, "other.txt"), "x");
    }
}

TEST(SoundArchives, RefuseEntriesWhoseBytesAreNotTheirOwn)
{
    const struct
    {
        const char* archive;
        const char* reason;
        bool secondKept;
    } cases[] = {
        {"bad-crc.cvk", "holds a damaged Sounds/First.txt", true},
        {"overrun.cvk", "holds a damaged Sounds/First.txt", false},  // the scan cannot find the next header
        {"overrun-indexed.cvk", "first.txt runs into second.txt", true},
    };
    for (const auto& [archive, reason, secondKept] : cases)
    {
        SCOPED_TRACE(archive);
        const host::LogCapture log;
        tny::FileSystemInterface files;
        files.AddArchive(Fixture(archive), true, true, true);
        EXPECT_EQ(Contents(files, "first.txt"), "(missing)");
        EXPECT_TRUE(log.Contains(reason)) << log.Text();
        EXPECT_TRUE(log.Contains(archive)) << log.Text();
        EXPECT_EQ(Contents(files, "second.txt"), secondKept ? "second" : "(missing)");
    }
}

TEST(SoundArchives, NeverOpenANameThatLeadsOutOfItsFolder)
{
    const TempDir folder;
    WriteFile(folder / "outside.txt", "outside");
    std::filesystem::create_directory(folder / "inside");
    tny::FileSystemInterface files;
    files.PushDirectory((folder / "inside/").string());
    const host::LogCapture log;
    for (const char* name : {"../outside.txt", "..\\outside.txt", "sub/../../outside.txt"})
        EXPECT_EQ(Contents(files, name), "(missing)") << name;
    EXPECT_TRUE(log.Contains("leads out of its folder"));
    // Going back into the folder on the way does not help, as the name still ends outside.
    EXPECT_EQ(Contents(files, "../inside/../outside.txt"), "(missing)");
    // Without the pushed folder the same file opens, so the refusals above came from the folder
    // and not from the file.
    files.PopDirectory();
    EXPECT_EQ(Contents(files, (folder / "outside.txt").string()), "outside");
}

TEST(Streams, CountFromTheEndEachInTheirOwnWay)
{
    const auto stream = tny::StreamMemoryBufferFactory(tny::MemoryBufferParams::Adopt({0, 1, 2, 3, 4, 5, 6, 7}));
    const auto memory = stream->CreateNewCursor();
    // From the end, this cursor counts backwards with a positive offset: 8 - 3 = 5. The segment
    // below takes a negative one: 4 - 1 = 3, which is byte 5 of the whole.
    EXPECT_EQ(memory->Seek(3, SeekOrigin::End), 0);
    EXPECT_EQ(memory->Seek(4, SeekOrigin::Current), -1);
    EXPECT_EQ(memory->Tell(), 5);

    const auto segment = tny::StreamNativeSegment(*memory, 2, 4).CreateNewCursor();
    uint8_t bytes[8] = {};
    EXPECT_EQ(segment->Seek(-1, SeekOrigin::End), 0);
    EXPECT_EQ(segment->Read(bytes, 8), 1);
    EXPECT_EQ(bytes[0], 5);
    // Unlike the archive's file above, a segment refuses its own length as a position.
    EXPECT_EQ(segment->Seek(4, SeekOrigin::Start), -1);
}

}  // namespace
}  // namespace test
