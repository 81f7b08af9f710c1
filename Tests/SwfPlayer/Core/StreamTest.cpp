/*
 * Checks how raw bytes become values: bit fields, numbers, strings, tags and geometry records,
 * read from files held in memory. Input is written byte by byte or packed from bit fields, and
 * expected results follow from the fixed-point scales of the format. The file adapters are
 * compared with the plain bytes after many seeks, and the geometry tests go on to singular
 * matrices and values that are not finite.
 */
#include "swfplayer/core/io/Stream.h"
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/MemoryFile.h"
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/core/geom/Matrix4.h"

#include <zlib.h>

#include <random>

namespace swfplayer
{
namespace
{

/// Packs (width, value) fields, the most significant bit first.
std::string packBits(std::initializer_list<std::pair<int, int>> fields)
{
    std::string bytes;
    int used = 0;
    for (const auto& [width, value] : fields)
    {
        // The running bit count carries over between fields, so they need not start on a byte. {5,
        // 8} and {8, -20} give 01000 11101100, which is stored as 0x47 0x60. A negative value
        // contributes its low bits in two's complement.
        for (int bit = width - 1; bit >= 0; --bit, ++used)
        {
            bytes.resize(used / 8 + 1);
            bytes.back() = static_cast<char>(bytes.back() | (value >> bit & 1) << (7 - used % 8));
        }
    }
    return bytes;
}

std::string deflated(const std::string& plain)
{
    // The buffer takes the worst case; compress then reports the real size, to which the result is
    // cut.
    std::string packed(compressBound(plain.size()), '\0');
    uLongf size = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
             plain.size());
    return packed.substr(0, size);
}

TEST(Stream, ReadsBitsNumbersAndStrings)
{
    MemoryFile file{0xA5, 0x0F, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x80,
                    0xFE, 0xFF, 0x00, 0xC1, 3,    'a',  0,    'b',  'c'};
    Stream in(file);
    // 0xA5 0x0F is 10100101 00001111: 101 is 5, 0010100 is 20 and 001111 is 15. The five bits
    // 11110 that follow are -2 when signed, and the next whole number skips the rest of that byte.
    EXPECT_EQ(in.readUInt(3), 5u);
    EXPECT_EQ(in.readUInt(7), 20u);
    EXPECT_EQ(in.readUInt(6), 15u);
    EXPECT_EQ(in.readSInt(5), -2);
    EXPECT_EQ(in.readU32(), 0xFFFFFFFFu);
    EXPECT_EQ(in.readFixed(), -1.5f);
    EXPECT_EQ(in.readFloat16(), -2.5f);
    // The length 3 covers "a", the zero and "b". All three are consumed, although the text ends at
    // the zero, so the next string begins at "c" and fails for want of a terminator.
    EXPECT_STREQ(in.readStringWithLength().c_str(), "a");
    EXPECT_FALSE(in.hasFailed());
    EXPECT_STREQ(in.readString().c_str(), "c");
    EXPECT_TRUE(in.hasFailed());
}

TEST(Stream, LeavesEachTagAtItsEnd)
{
    // A tag header holds the code above six bits of length: 0x0041 is tag 1 with one byte, 0x00BF
    // is tag 2 with 63, which announces a 32-bit length. The third tag's length is -6.
    MemoryFile file{0x41, 0x00, 7, 0xBF, 0x00, 2, 0, 0, 0, 8, 9, 0xFF, 0x00, 0xFA, 0xFF, 0xFF, 0xFF};
    Stream in(file);
    EXPECT_EQ(in.openTag(), 1);
    // Reads past the one-byte tag on purpose; closing must bring the stream back to the tag's end.
    in.readUI32();
    in.closeTag();
    EXPECT_EQ(in.openTag(), 2);
    EXPECT_TRUE(in.holds(2));
    EXPECT_FALSE(in.holds(1, 3));
    in.closeTag();
    EXPECT_EQ(in.openTag(), 3);
    in.closeTag();
    EXPECT_TRUE(in.hasFailed()) << "a negative length must not lead back to the header";
}

TEST(File, AdaptersDeliverTheSameBytesAfterAnySeek)
{
    std::mt19937 random(3);
    std::string plain(30000, '\0');
    std::ranges::generate(plain, [&] { return static_cast<char>(random() % 16); });

    RecordingHost host;
    setHostInterface(&host);
    const test::TempDir folder;
    test::WriteFile(folder / "plain", plain);
    const auto onDisk = File::open((folder / "plain").c_str());
    EXPECT_EQ(File::open((folder / "absent").c_str()), nullptr);
    setHostInterface(nullptr);
    ASSERT_TRUE(onDisk);

    MemoryFile packed("head" + deflated(plain) + "tail");
    // Inflating starts at the current position, behind "head". Although the adapter may read
    // ahead, the file must be left exactly behind the compressed data, where "tail" is read
    // afterwards.
    packed.seek(4);
    for (const auto& file : {createBufferedFile(*onDisk), createInflateFile(packed)})
    {
        for (int step = 0; step < 100; ++step)
        {
            // Odd steps jump anywhere, even steps go back a little from where the last read ended,
            // but never below 0.
            const int position = static_cast<int>(step % 2 ? random() % plain.size() : std::max(file->tell() - 5, 0));
            ASSERT_EQ(file->seek(position), position);
            std::string got(random() % 6000, '\0');
            got.resize(file->read(got.data(), static_cast<int>(got.size())));
            ASSERT_EQ(got, plain.substr(position, got.size()));
        }
        EXPECT_EQ(file->seek(40000), 30000);
        EXPECT_TRUE(file->eof());
    }
    EXPECT_STREQ(Stream(packed).readString().c_str(), "tail");

    MemoryFile truncated(deflated(plain).substr(0, 500));
    EXPECT_LT(createInflateFile(truncated)->seekToEnd(), 30000);
}

TEST(Geometry, ReadsTheRecords)
{
    // Rectangles and translations are in twentieths, so -20 is -1 and 30 is 1.5. Scale and
    // rotation are in 1/65536, so 131072 is 2. Each record is packed separately and so starts on a
    // new byte.
    MemoryFile file(packBits({{5, 8}, {8, -20}, {8, 100}, {8, 0}, {8, 30}}) +
                    packBits({{1, 1},
                              {5, 19},
                              {19, 131072},
                              {19, 65536},
                              {1, 1},
                              {5, 17},
                              {17, 32768},
                              {17, -16384},
                              {5, 7},
                              {7, 30},
                              {7, -40}}) +
                    packBits({{1, 1}, {1, 1}, {4, 10}, {10, 128}, {10, 256}, {10, 0}, {10, 5}, {10, -300}, {10, 9}}));
    Stream in(file);
    Rect rect;
    Matrix matrix;
    CxForm cxForm;
    rect.read(in);
    matrix.read(in);
    cxForm.readRGB(in);
    EXPECT_EQ(rect, (Rect{-1, 5, 0, 1.5f}));
    EXPECT_EQ(matrix, (Matrix{2, -0.25f, 1.5f, 0.5f, 1, -2}));
    // Multipliers are in 1/256: red is 201 * 0.5 + 5 = 105.5, cut to 105; green is 200 - 300, held
    // at 0.
    EXPECT_EQ(cxForm.transform({201, 200, 50, 77}), (RGBA{105, 0, 9, 77}));
}

TEST(Geometry, InvertsAndNeverStoresWhatIsNotFinite)
{
    Matrix m;
    m.setInverse({2, 0, 10, 0, 4, 20});
    EXPECT_EQ(m, (Matrix{0.5f, 0, -5, 0, 0.25f, -5}));
    // With no inverse to be had, only the translation is reversed and the rest becomes the
    // identity.
    m.setInverse({0, 0, 3, 0, 0, 4});
    EXPECT_EQ(m, (Matrix{1, 0, -3, 0, 1, -4}));
    m.setScaleRotation(INFINITY, 2, 0);
    EXPECT_EQ(m, (Matrix{0, 0, -3, 0, 2, -4}));
    EXPECT_EQ((Matrix{-1, 0, 0, 0, 1, 0}).getRotation(), 0.0f);

    Rect rect{0, 4, 0, 2};
    Matrix{0, -1, 0, 1, 0, 0}.transformRect(rect);
    EXPECT_EQ(rect, (Rect{-2, 0, 0, 4}));
    // A NaN coordinate is left out by itself, while the other coordinate of its point still
    // counts.
    const Point points[] = {{NAN, 3}, {1, NAN}, {-1, 5}};
    EXPECT_EQ(Rect::around(points), (Rect{-1, 1, 3, 5}));
    rect = {NAN, NAN, 0, 0};
    rect.expandTo({2, -1});
    EXPECT_EQ(rect, (Rect{2, 2, -1, 0}));

    Quaternion q;
    // The axis has length 2, so it has to be normalised for the rotation to keep lengths.
    q.setAxisAngle(90, 0, 2, 0);
    Matrix4 placed = Matrix4::fromMatrix({2, 0, 0, 0, 3, 0});
    placed.translate(1, 2, 3);
    placed.rotate(q.x, q.y, q.z, q.w);
    // The step added last acts first: (1, 0, 0) turns to (0, 0, -1), moves to (1, 2, 2) and is
    // scaled to (2, 6, 2).
    const Point3 moved = placed.transform({1, 0, 0});
    EXPECT_NEAR(moved.z, 2, 1e-5);
    placed.invert();
    const Point3 back = placed.transform(moved);
    EXPECT_NEAR(std::hypot(back.x - 1, back.y, back.z), 0, 1e-5);
}

}  // namespace
}  // namespace swfplayer
