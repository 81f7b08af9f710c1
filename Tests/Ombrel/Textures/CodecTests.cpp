/*
 * Runs the texture readers and writers against files from other programs, against damaged files
 * and against each other. Reading is checked along two routes, as a texture that is drawn and as
 * an image converted in software, both compared with raw RGBA fixtures. Writing is checked by
 * letting ImageMagick decode the result or by loading it back. Failures must leave a message
 * naming the file and must not leave a texture registered in the manager.
 */
#include "TextureTest.h"

#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/image/IImageWriter.h"

#include <random>

namespace ombrel::video
{
namespace
{

using enum E_PIXEL_FORMAT;

class Codecs : public TextureTest
{
protected:
    // The search result is dereferenced without a check for the end, so the name must have an
    // extension that some registered writer accepts.
    const IImageWriter& WriterFor(const std::string& name)
    {
        return **std::ranges::find_if(Manager().getWriters(),
                                      [&](const auto& writer) { return writer->acceptsFileName(name); });
    }
};

/// Takes only so many bytes.
class CLimitedFile : public io::IWriteFile
{
public:
    explicit CLimitedFile(size_t limit = SIZE_MAX) : m_limit(limit) {}

    // Behaves like a full disk: it stores what still fits and reports that count. With a limit of
    // 10 and 8 bytes held, writing 5 stores 2 and returns 2. The subtraction cannot wrap, because
    // the stored bytes never exceed the limit.
    int32_t write(const void* buffer, uint32_t size) override
    {
        const size_t taken = std::min<size_t>(size, m_limit - bytes.size());
        std::copy_n(static_cast<const uint8_t*>(buffer), taken, std::back_inserter(bytes));
        return static_cast<int32_t>(taken);
    }
    // Refusing to seek means that a writer has to produce its file from front to back.
    bool seek(int32_t, bool) override { return false; }
    int32_t getPos() const override { return static_cast<int32_t>(bytes.size()); }
    const char* getFileName() const override { return "limited"; }
    const char* getFullPath() const override { return "limited"; }

    Bytes bytes;

private:
    size_t m_limit;
};

Bytes ToRgba(const CImage& image)
{
    const CImage converted(R8G8B8A8, image);
    // The start of level 1 is also the end of level 0, so the two pointers enclose the full-size
    // pixels.
    return {converted.getData(), converted.getData(1)};
}

TEST_F(Codecs, OtherProgramsFilesDecodeToTheirPixels)
{
    const host::LogCapture quiet;
    for (const SCase& row : ReadCases())
    {
        SCOPED_TRACE(row.name);
        const Bytes expected = ReadFixture(row.name + ".rgba");
        const TexturePtr texture = Load(row.name);
        ASSERT_TRUE(texture) << quiet.Text();
        EXPECT_EQ(texture->getSize(), row.size);
        // The tolerance comes with each row, so that lossy formats can be allowed a larger
        // difference than exact ones.
        EXPECT_LE(Difference(Draw(texture), expected), row.tolerance);
        // Rows not marked as images are tested as textures alone and have no software route to
        // compare.
        if (!row.isImage)
            continue;
        const ImagePtr image = Manager().loadImage(test::Fixture(row.name).string());
        ASSERT_TRUE(image);
        EXPECT_LE(Difference(ToRgba(*image), expected), row.tolerance);
    }
}

TEST_F(Codecs, TruncatedFilesFailByName)
{
    for (const SCase& row : ReadCases())
    {
        const Bytes whole = ReadFixture(row.name);
        // One byte and twenty bytes cut a file off at its very start, while half the size usually
        // leaves the header whole and cuts into the pixels.
        for (const size_t size : {size_t{1}, size_t{20}, whole.size() / 2})
        {
            const Bytes part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
            host::LogCapture log;
            EXPECT_FALSE(Manager().getTextureFromReadFile(AsFile(part, row.name))) << row.name << size;
            EXPECT_TRUE(log.Contains("loading " + row.name)) << log.Text();
            // Cleared so that the second check cannot be satisfied by the message from the texture
            // route.
            log.Clear();
            EXPECT_FALSE(Manager().loadImageFromFile(*AsFile(part, row.name))) << row.name << size;
            EXPECT_TRUE(log.Contains("loading " + row.name)) << log.Text();
        }
    }
    // After all the failures the manager must hold no more textures than the device itself brings
    // along.
    EXPECT_EQ(Manager().getTextureCount(), DeviceTextureCount());
}

// Each case overwrites a few bytes of a good file and leaves the rest alone, so the refusal can be
// put down to that one field. Numbers are little-endian: the bytes 0, 0x80, 0, 0 make the 32768
// named in the expected message.
TEST_F(Codecs, RefuseHeadersThatCannotBeHonoured)
{
    const struct
    {
        const char* name;
        size_t offset;
        Bytes patch;
        const char* reason;
    } cases[] = {
        {"runs.tga", 12, {0xFF, 0xFF, 0xFF, 0xFF}, "size 65535x65535x1 not supported"},
        {"rgb.bmp", 18, {0, 0x80, 0, 0, 0, 0x80, 0, 0}, "size 32768x32768x1 not supported"},
        {"rgb.bmp", 30, {4}, "compression 4 mode not supported"},
        {"rgb.bmp", 28, {2}, "invalid BMP BPP - 2"},
        {"dxt1.dds", 28, {2}, "only complete mipmap chains are supported; expected 5, got 2"},
        {"dxt1.dds", 84, {'D', 'X', '1', '0'}, "unknown FourCC -- DX10"},
        {"dxt1.dds", 80, {0}, "unknown pixel format"},
        {"dxt1.dds", 113, {0x7E}, "partial cube map not supported"},
        {"RGB.pvr", 20, {1}, "file size mismatches header info"},
        {"RGB.pvr", 17, {3}, "twiddled format not supported"},
        {"RGB.pvr", 16, {13}, "NPOT PVRTC tetures not supported"},
        {"padded.ktx", 48, {1}, "texture arrays not supported"},
        {"padded.ktx", 73, {0x40}, "read error"},  // a level larger than its pixels
    };
    for (const auto& [name, offset, patch, reason] : cases)
    {
        Bytes bytes = ReadFixture(name);
        // Overwrites in place and does not extend the file, so offset plus patch must lie within
        // the fixture.
        std::ranges::copy(patch, &bytes[offset]);
        const host::LogCapture log;
        EXPECT_FALSE(Manager().getTextureFromReadFile(AsFile(bytes, name))) << reason;
        // The full message is matched, file name and reason together, so that a refusal for
        // another reason does not pass.
        EXPECT_TRUE(log.Contains(std::string("loading ") + name + ": " + reason)) << log.Text();
    }
}

TEST_F(Codecs, RefuseKindsTheyDoNotReadByName)
{
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"os2.bmp", "loading os2.bmp: OS/2 bitmap headers are not supported"},
        {"palette.tga", "Unsupported TGA file type"},  // colour-mapped
    };
    for (const auto& [name, reason] : cases)
    {
        const host::LogCapture log;
        EXPECT_FALSE(Manager().getTextureFromReadFile(AsFile(ReadFixture(name), name))) << name;
        EXPECT_TRUE(log.Contains(reason)) << log.Text();
        // Checked separately because the expected TGA message does not contain the file name.
        EXPECT_TRUE(log.Contains(name)) << log.Text();
    }
}

/// What counts is that the sanitizers stay silent.
TEST_F(Codecs, SurviveRandomDamage)
{
    const host::LogCapture quiet;
    // A fixed seed damages the files in the same way on each run, so a failure can be repeated.
    std::minstd_rand random(1);
    Manager().setOption(CTextureManager::BindAfterLoad, false);
    for (const SCase& row : ReadCases())
    {
        const Bytes whole = ReadFixture(row.name);
        for (size_t round = 0; round < 100; ++round)
        {
            Bytes bytes = whole;
            // The first hit goes into the first 130 bytes, where headers lie. The random shift of
            // 0 to 31 bits makes small values common: a shift of 28 leaves 0 to 7. C++17 fixes the
            // order in which the three numbers are drawn, so the sequence does not depend on the
            // compiler.
            bytes[random() % std::min<size_t>(bytes.size(), 130)] = static_cast<uint8_t>(random() >> random() % 32);
            // The second hit may land anywhere, pixel data included.
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            Manager().getTextureFromReadFile(AsFile(bytes, row.name));
            Manager().loadImageFromFile(*AsFile(bytes, row.name));
        }
    }
    // Some damaged files still load. Their textures are dropped at once, since nobody keeps the
    // returned pointer, and must then be gone from the manager.
    EXPECT_EQ(Manager().getTextureCount(), DeviceTextureCount());
}

TEST_F(Codecs, SoftwareEtc1MatchesOpenGL)
{
    std::minstd_rand random(1);
    Bytes blocks(pixel_format::computeSize(COMPRESSED_RGB8_ETC, 32, 32));
    for (size_t i = 0; i < blocks.size(); ++i)  // The base colours stay away from where a delta would overflow.
        blocks[i] = static_cast<uint8_t>(i % 8 < 3 ? 32 + random() % 192 : random());
    const ImagePtr image = CImage::createFromData(COMPRESSED_RGB8_ETC, {32, 32}, blocks);
    const TexturePtr texture = Manager().addTexture("etc", image).texture;
    // The driver may have stored the image in another format; drawing it would then not exercise
    // the decoder in OpenGL.
    if (texture->getPixelFormat() != COMPRESSED_RGB8_ETC)
        GTEST_SKIP() << "this OpenGL has no ETC1";
    // No tolerance, because ETC1 defines its decoded values exactly.
    EXPECT_EQ(Draw(texture), ToRgba(*image));
}

TEST_F(Codecs, ImageMagickReadsWhatTheWritersWrite)
{
    const struct
    {
        const char* name;
        E_PIXEL_FORMAT format;
        int tolerance;
    } cases[] = {{"a.png", A8B8G8R8, 0}, {"b.png", B8G8R8, 0},   {"c.png", R5G6B5, 0},   {"d.png", A8L8, 0},
                 {"e.png", L16, 1},      {"f.png", A8, 0},       {"a.tga", R8G8B8A8, 0}, {"b.tga", R8G8B8, 0},
                 {"c.tga", L8, 0},       {"a.dds", B8G8R8A8, 0}, {"a.jpg", L8, 3}};
    const test::TempDir folder;
    // An odd width and height bring out mistakes in row padding that a size such as 16x16 would
    // hide.
    const ImagePtr source = CImage::createFromData(R8G8B8A8, {13, 7}, ReadFixture("rgba.png.rgba"));
    for (const auto& [name, format, tolerance] : cases)
    {
        const CImage image(format, *source);
        const std::string path = (folder / name).string();
        // The file object is a temporary and is gone before the external program opens the path.
        ASSERT_TRUE(WriterFor(name).writeImage(*io::createWriteFile(path), image, 100)) << name;
        // The orientation is applied while decoding, because TGA files may store their rows from
        // the bottom up.
        const std::string decoded = test::RunProcess({"convert", path, "-auto-orient", "-depth", "8", "RGBA:-"}).output;
        // Compared with the converted image and not with the source, so what is lost by going to,
        // say, R5G6B5 is not blamed on the writer.
        EXPECT_LE(Difference({decoded.begin(), decoded.end()}, ToRgba(image)), tolerance) << name;
    }
}

TEST_F(Codecs, WritersReportAFullDisk)
{
    const host::LogCapture quiet;
    const CImage image(R8G8B8A8, {8, 8});
    for (const auto& writer : Manager().getWriters())
    {
        // An unlimited file first measures the full size. The second then ends one byte short, so
        // that a writer has to notice even when nothing but its last write is cut.
        CLimitedFile roomy;
        ASSERT_TRUE(writer->writeImage(roomy, image));
        CLimitedFile full(roomy.bytes.size() - 1);
        EXPECT_FALSE(writer->writeImage(full, image));
    }
}

TEST_F(Codecs, ContainersKeepEveryFaceAndLevel)
{
    // Set before loading, because the comparison below reads the pixels from the texture's client
    // copy.
    Manager().setOption(CTextureManager::KeepClientData, true);
    for (const char* source : {"cube.pvr", "LA.pvr", "dxt5.dds"})
    {
        const TexturePtr texture = Load(source);
        for (const char* name : {"copy.dds", "copy.pvr"})
        {
            CLimitedFile file;
            ASSERT_TRUE(WriterFor(name).writeTexture(file, *texture));
            const TexturePtr copy = Manager().getTextureFromReadFile(AsFile(file.bytes, name));
            ASSERT_TRUE(copy) << source << " as " << name;
            EXPECT_EQ(copy->getPixelFormat(), texture->getPixelFormat());
            // Compares the complete data block, so a face or level that is missing, changed or out
            // of order shows up.
            EXPECT_EQ(Bytes(copy->getData(), copy->getData() + copy->getDataSize()),
                      Bytes(texture->getData(), texture->getData() + texture->getDataSize()));
        }
    }
}

}  // namespace
}  // namespace ombrel::video
