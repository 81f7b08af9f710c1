/*
 * Checks that disk, memory and range files behave alike, and that writing keeps the CRC list
 * current. One fixture holds the same ten digits in four kinds of file, so each shared test is a
 * loop over them. The remaining tests cover what is particular to one kind: windows on a shared
 * parent, ownership of memory, failure to open, and tracked writes.
 */
#include "IoTestHelpers.h"
#include "Support/TestFiles.h"
#include "dravo/file/FileCrcList.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <future>

namespace ombrel::io
{
namespace
{

/// Files of every kind that hold "0123456789".
class ReadFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        test::WriteFile(m_dir / "digits", "0123456789");
        test::WriteFile(m_dir / "padded", "xx0123456789yy");
        const auto padded = createReadFile(m_dir / "padded");
        // Range files start at the parent's current position, so this seek skips "xx", and the
        // length of 10 cuts off "yy". Creating the first range must not move the parent, since the
        // second relies on the same position.
        padded->seek(2);
        m_files = {createReadFile(m_dir / "digits"), fileOver("0123456789"), createRangeReadFile("range", *padded, 10),
                   createZipPoolReadFile("shared", padded, 10)};
    }

    // Declared before the files so that they are destroyed, and the disk handles let go, before
    // the directory object.
    test::TempDir m_dir;
    std::vector<boost::intrusive_ptr<IReadFile>> m_files;
};

TEST_F(ReadFiles, ReadSeekAndCloneAlike)
{
    for (const auto& file : m_files)
    {
        SCOPED_TRACE(file->getFileName());
        EXPECT_EQ(file->getSize(), 10);
        // Ends at 6 - 2 = 4. Both refused seeks, including 4 - 5 = -1, must leave the position
        // there.
        EXPECT_TRUE(file->seek(6) && file->seek(-2, true));
        EXPECT_FALSE(file->seek(-1));
        EXPECT_FALSE(file->seek(-5, true));

        // Nothing called "renamed" exists on disk, so a clone can't depend on reopening by this
        // name.
        file->setFileName("renamed");
        EXPECT_EQ(contentsOf(file->clone(true)), "456789");
        EXPECT_EQ(contentsOf(file->clone(false)), "0123456789");

        char buffer[64];
        // Reading the clones must not have moved the original: from 4 there are still 6 bytes, and
        // after that 0 marks the end.
        EXPECT_EQ(file->read(buffer, sizeof(buffer)), 6);
        EXPECT_EQ(file->read(buffer, sizeof(buffer)), 0);
    }
}

TEST_F(ReadFiles, ReadAsynchronouslyAtAnOffset)
{
    for (const auto& file : m_files)
    {
        std::promise<int32_t> done;
        std::string buffer(3, '-');
        const auto completion = [](int32_t count, bool failed, IReadFile*, void* promise) {
            static_cast<std::promise<int32_t>*>(promise)->set_value(failed ? -1 : count);
        };
        ASSERT_TRUE(file->readAsync(buffer.data(), 3, 5, completion, &done));
        // Waiting here also keeps the promise and the buffer alive until the callback has run.
        EXPECT_EQ(done.get_future().get(), 3) << file->getFileName();
        EXPECT_EQ(buffer, "567");
    }
}

TEST(RangeFile, SharesAParentAndStaysInsideItsWindow)
{
    const auto parent = fileOver("abcdefgh", "parent");
    const auto first = createZipPoolReadFile("first", parent, 4);
    parent->seek(4);
    const auto second = createZipPoolReadFile("second", parent, 4);
    EXPECT_EQ(contentsOf(first), "abcd");
    // An absolute seek beyond the four bytes fails, while a relative one stops at the end: 1 + 100
    // ends at 4.
    EXPECT_FALSE(first->seek(5));
    EXPECT_TRUE(first->seek(1) && first->seek(100, true));
    EXPECT_EQ(first->getPos(), 4);
    EXPECT_EQ(contentsOf(second), "efgh");
    EXPECT_STREQ(second->getFullPath(), "parent/second");
}

TEST(MemoryFile, ClonesKeepAnOwnedBlockAlive)
{
    auto block = memory::allocateBlock(2);
    block[0] = 'o';
    block[1] = 'k';
    // The file that owned the block is destroyed at the end of this statement, leaving the clone
    // to keep the bytes alive.
    const auto clone = createMemoryFile(std::move(block), 2, "owner")->clone(false);
    EXPECT_EQ(contentsOf(clone), "ok");
}

TEST(DiskFile, IsNullWhenItCannotBeOpened)
{
    const test::TempDir dir;
    const host::LogCapture log;
    EXPECT_EQ(createReadFile(""), nullptr);
    EXPECT_EQ(createWriteFile(""), nullptr);
    // The second argument asks to append, which needs an existing file.
    EXPECT_EQ(createWriteFile(dir / "absent", true), nullptr);
    EXPECT_EQ(createReadFile(dir / "missing"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot open file " + (dir / "missing").string()));
}

TEST(WriteFile, KeepsTheCrcListInStepWhenTracked)
{
    const test::TempDir dir;
    const std::string path = dir / "tracked";
    test::WriteFile(dir / "list", path + " 123");
    auto& list = dravo::FileCrcList::GetInstance();
    list.Load((dir / "list").string(), true);

    // Each temporary file is closed at the end of its statement, before the next one opens. After
    // appending "c" the entry must cover all of "abc", and the value 123 loaded above must be
    // gone.
    createWriteFile(path, false, true)->write("ab", 2);
    createWriteFile(path, true, true)->write("c", 1);
    EXPECT_EQ(test::ReadFile(path), "abc");
    EXPECT_TRUE(list.Check(path, "abc", 3));
    EXPECT_FALSE(list.Check(path, "ab", 2));
    list.Clear();
}

}  // namespace
}  // namespace ombrel::io
