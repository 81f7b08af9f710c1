/*
 * Exercises the file layer on real files in the documents directory: path rules, streams,
 * checksums, asynchronous reads and directory listing. A location and the open flags travel
 * together in one unsigned value, which Fs, FileStream and DirIterator all accept. The tests write
 * their own files first and then compare results with contents they know.
 */
#include "Support/TestFiles.h"
#include "dravo/file/DirIterator.h"
#include "dravo/file/FileCrcList.h"
#include "dravo/file/FileStream.h"
#include "dravo/file/Fs.h"
#include "dravo/file/MemoryStream.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <semaphore>

namespace
{

using namespace dravo;
using testing::ElementsAre;

constexpr unsigned kReadDocument = Location::Documents | FileFlags::Read;

std::string Document(std::string_view name)
{
    return Fs::ResolvePathGlobal(name, Location::Documents);
}

TEST(Fs, NormalizesPaths)
{
    // An empty path becomes ".", while "a/.." cancels out to an empty string. A ".." with nothing
    // left to cancel is kept in a relative path and dropped at the root. Exactly two leading
    // slashes survive; three collapse into one.
    const std::pair<const char*, const char*> cases[] = {
        {"", "."},      {"a/./b/../c", "a/c"}, {"a/../..", ".."}, {"../../a", "../../a"}, {"/..", "/"},
        {"//x", "//x"}, {"///x", "/x"},        {"a/..", ""},      {"a//b/", "a/b"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(Fs::NormalizePath(path), expected) << path;
}

TEST(Fs, ResolvesOnlyRelativePaths)
{
    const Fs& fs = Fs::GetInstance();
    EXPECT_EQ(fs.ResolvePath("data/a.bin", 0), fs.GetResourceRoot() + "/data/a.bin");
    EXPECT_EQ(fs.ResolvePath("data/", kReadDocument), fs.GetDocumentsRoot() + "/data");
    EXPECT_EQ(fs.ResolvePath("/var/x", Location::Documents), "/var/x");
    // A drive-like prefix counts as absolute, so "c:x" is left as it is, just like "/var/x".
    EXPECT_EQ(fs.ResolvePath("c:x", Location::Documents), "c:x");
    EXPECT_EQ(Fs::JoinPath({"a/", "/b", "", "c/"}), "a/b/c");
}

TEST(FileStream, OpensAsItsFlagsSay)
{
    // The order matters: the file must be missing here, is created by the overwriting stream below
    // and is extended by the appending one. The later checks rely on its five bytes, "abcde".
    EXPECT_FALSE(FileStream("log.txt", kReadDocument).IsOpen());
    EXPECT_FALSE(FileStream("", kReadDocument).IsOpen()) << "a directory";
    EXPECT_EQ(FileStream("log.txt", Location::Documents | FileFlags::Overwrite).Write("abc", 3), 3);
    EXPECT_EQ(FileStream("log.txt", Location::Documents | FileFlags::Write | FileFlags::Append).Write("de", 2), 2);

    // There is no such file under "elsewhere", so opening succeeds through the bare name log.txt.
    FileStream file("elsewhere/log.txt", kReadDocument | FileFlags::TryBareName);
    char text[8] = {};
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_FALSE(file.Seek(-1));
    // Two back from the end of five bytes is offset 3. The Peek must not move the position, or the
    // Read below would return one byte instead of "de".
    EXPECT_TRUE(file.Seek(-2, Stream::FromEnd));
    EXPECT_EQ(file.Peek(text, 1), 1);
    EXPECT_EQ(file.Read(text, sizeof text), 2);
    EXPECT_STREQ(text, "de");
    // Reading at an offset beyond the end gives 0 bytes, not the -1 that marks a refused
    // operation.
    EXPECT_EQ(file.ReadAt(text, 1, 99), 0);

    EXPECT_TRUE(Fs::Copy("log.txt", Location::Documents, "copy.txt", Location::Documents));
    EXPECT_EQ(test::ReadFile(Document("copy.txt")), "abcde");
}

TEST(FileStream, RefusesAFileThatFailsItsCrc)
{
    test::WriteFile(Document("list.crc"), "good 3421780262\nbad 3421780262\ngrowing 0\n");  // CRC-32 of 123456789
    test::WriteFile(Document("good"), "123456789");
    test::WriteFile(Document("bad"), "123456780");
    FileCrcList& list = FileCrcList::GetInstance();
    ASSERT_TRUE(list.Load(Document("list.crc"), true));

    EXPECT_TRUE(FileStream("good", kReadDocument | FileFlags::CheckCrc).IsOpen());
    // The checksum is compared just when CheckCrc is given, so the damaged file opens without it.
    EXPECT_TRUE(FileStream("bad", kReadDocument).IsOpen());
    const FileStream bad("bad", kReadDocument | FileFlags::CheckCrc);
    EXPECT_FALSE(bad.IsOpen());
    EXPECT_EQ(bad.GetError(), Stream::Error::CrcMismatch);

    list.SetSavePath(Document("saved.crc"));
    // Passing false takes "bad" out of the list, which is why it is absent from the saved file.
    list.Set("bad", 0, false);
    // Update continues from the stored value. Starting at 0, the pieces "1234" and "56789" give
    // the same CRC as the whole "123456789".
    list.Update("growing", "1234", 4);
    list.Update("growing", "56789", 5);
    EXPECT_EQ(test::ReadFile(Document("saved.crc")), "good 3421780262\ngrowing 3421780262\n");
}

TEST(FileStream, ReadsAsynchronouslyInOrder)
{
    // The pattern repeats every 251 bytes, a prime, so data taken from a wrong offset, such as one
    // off by a power of two, does not compare equal.
    std::string content(40'007, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 251);
    test::WriteFile(Document("big"), content);

    struct Progress
    {
        // Holds each callback until the test hands out a permit, which keeps the reads pending for
        // the WaitAsync check.
        std::counting_semaphore<> mayFinish{0};
        std::vector<int> results;
    } progress;
    const auto done = [](int result, Stream*, void* data) {
        static_cast<Progress*>(data)->mayFinish.acquire();
        static_cast<Progress*>(data)->results.push_back(result);
    };

    std::string buffer(40'000, '\0');
    char beyond[8];
    FileStream file("big", kReadDocument);
    // From offset 7, 40,000 bytes end exactly at the end of the file. The next request wants 8
    // bytes where 7 remain, and a short asynchronous read reports -1 rather than 7.
    file.ReadASync(buffer.data(), 40'000, 7, done, &progress);
    file.ReadASync(beyond, 8, 40'000, done, &progress);
    EXPECT_FALSE(file.WaitAsync(0));
    // Both permits must be given before Close, which has to wait for the callbacks: the results
    // are read straight after it without a lock.
    progress.mayFinish.release(2);
    file.Close();
    EXPECT_THAT(progress.results, ElementsAre(40'000, -1));
    EXPECT_EQ(buffer, content.substr(7));
}

TEST(FileStream, ReadsWhatItWroteOverBytesItHadReadAhead)
{
    FileStream file("mixed", Location::Documents | FileFlags::Read | FileFlags::Overwrite);
    char text[8] = {};
    ASSERT_EQ(file.Write("abcdef", 6), 6);
    EXPECT_TRUE(file.Seek(0));
    EXPECT_EQ(file.Read(text, 2), 2);
    // The write must land at offset 2, where the caller stopped reading, even if the stream has
    // already buffered more. The file becomes "abXYef", and five bytes from offset 1 are "bXYef".
    EXPECT_EQ(file.Write("XY", 2), 2);
    EXPECT_TRUE(file.Seek(1));
    EXPECT_EQ(file.Read(text, sizeof text), 5);
    EXPECT_STREQ(text, "bXYef");
}

TEST(FileStream, ASecondStreamKeepsReadingTheFileItOpened)
{
    test::WriteFile(Document("archive"), "old contents");
    FileStream first("archive", kReadDocument);
    char skipped[3];
    ASSERT_EQ(first.Read(skipped, 3), 3);

    test::WriteFile(Document("archive.new"), "new");
    // The rename gives the name to another file while the first stream still holds the old one.
    // Opening by path again would therefore find "new".
    std::filesystem::rename(Document("archive.new"), Document("archive"));
    FileStream second;
    ASSERT_TRUE(second.OpenSameFile(first));
    EXPECT_EQ(second.ReadAll(), "old contents");

    char text[16] = {};
    // ReadAll leaves the position at the start.
    EXPECT_EQ(second.Tell(), 0);
    EXPECT_EQ(second.Read(text, 3), 3);
    // The first stream continues at 3, where it stopped, and reads the remaining 9 bytes. The
    // limit is 16 - 4, for the three characters already there and a closing zero.
    EXPECT_EQ(first.Read(text + 3, sizeof text - 4), 9);
    EXPECT_STREQ(text, "old contents") << "each stream keeps its own position";
    EXPECT_FALSE(FileStream().OpenSameFile(FileStream()));
}

TEST(MemoryStream, StaysInsideItsBuffer)
{
    char bytes[] = "abc";
    char out[8] = {};
    // The stream is told of 3 bytes, so the literal's closing zero lies outside: Seek(4) fails,
    // and a read from 1 returns 2 bytes.
    MemoryStream stream(bytes, 3, false);
    EXPECT_FALSE(stream.Seek(4));
    EXPECT_TRUE(stream.Seek(1));
    EXPECT_EQ(stream.Read(out, sizeof out), 2);
    EXPECT_STREQ(out, "bc");
}

TEST(DirIterator, ListsFilesOrDirectories)
{
    test::WriteFile(Document("tree/leaf"), "12345");
    // The nested file shows that a listing does not descend: "twig" must appear in neither pass.
    test::WriteFile(Document("tree/branch/twig"), "");

    DirIterator entries;
    ASSERT_TRUE(entries.First("tree", Location::Documents | DirIterator::kListFiles));
    EXPECT_EQ(entries.GetEntry().path, "tree/leaf");
    EXPECT_EQ(entries.GetEntry().size, 5u);
    EXPECT_FALSE(entries.Next());
    ASSERT_TRUE(entries.First("tree", Location::Documents | DirIterator::kListDirectories));
    EXPECT_EQ(entries.GetEntry().name, "branch");
    EXPECT_FALSE(entries.Next());
    EXPECT_FALSE(entries.First("none", Location::Documents));
    EXPECT_EQ(entries.GetError(), DirIterator::Error::CannotOpen);
}

}  // namespace
