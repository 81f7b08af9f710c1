/*
 * Reads glyph pictures from a file made of a fixed header, a table of offsets and one run-length
 * coded block per glyph. The constructor checks the header and loads the table; renderGlyph() then
 * finds a glyph's block through two neighbouring offsets and decodes it into `m_pixels`. File
 * access goes through getBytes(), which checks the range and serves either the open file or the
 * copy in memory. If the header is refused, `m_offsets` stays empty and no code has a glyph.
 */
#include "swfplayer/text/fonts/BitmapFontFile.h"

#include "swfplayer/core/io/Log.h"

#include <algorithm>
#include <cmath>

namespace swfplayer
{
namespace
{

/// File offsets of big-endian words.
enum HeaderField
{
    GlyphCount = 12,
    GlyphWidth = 16,
    GlyphHeight = 20,
    Baseline = 24,
    Spacing = 32,
    FirstCode = 36,
    GlyphOffsets = 40
};

constexpr size_t kWordSize = 4;
constexpr size_t kGlyphHeaderSize = 4;
constexpr size_t kPixelSize = 4;
constexpr uint8_t kRepeatFlag = 0x80;
constexpr uint32_t kMaxGlyphSize = 2048;

// The range must lie within `bytes`, as subspan() does not check it. The two bytes 01 02 give 258.
uint32_t readBigEndian(std::span<const uint8_t> bytes, size_t offset, size_t size = kWordSize)
{
    uint32_t value = 0;
    for (const uint8_t byte : bytes.subspan(offset, size))
        value = value << 8 | byte;
    return value;
}

}  // namespace

BitmapFontFile::BitmapFontFile(BitmapFontCache& owner, const String& path, bool loadWholeFile)
    : BitmapFont(owner, path), m_file(File::open(path.c_str()))
{
    if (!m_file)
        return;
    m_fileSize = std::max(m_file->seekToEnd(), 0);
    if (loadWholeFile)
    {
        // This read has to come before the file is closed, because it is what fills `m_bytes`. If
        // it fails, the size becomes 0 and every later request comes back empty.
        m_fileSize = static_cast<uint32_t>(getBytes(0, m_fileSize).size());
        m_file.reset();
    }
    if (!readHeader())
        logError("error: bitmap font '%s' has a damaged header\n", path.c_str());
}

std::span<const uint8_t> BitmapFontFile::getBytes(uint64_t start, uint64_t end)
{
    if (start >= end || end > m_fileSize)
        return {};
    if (!m_file)
        return std::span(m_bytes).subspan(start, end - start);

    // While the file is open, each request reuses this buffer, which ends the life of the span
    // handed out before.
    m_bytes.resize(end - start);
    m_file->seek(static_cast<int>(start));
    if (m_file->read(m_bytes.data(), static_cast<int>(m_bytes.size())) != std::ssize(m_bytes))
        return {};
    return m_bytes;
}

bool BitmapFontFile::readHeader()
{
    const std::span<const uint8_t> header = getBytes(0, GlyphOffsets);
    if (header.empty())
        return false;
    const uint32_t width = readBigEndian(header, GlyphWidth);
    const uint32_t height = readBigEndian(header, GlyphHeight);
    // The limit keeps a decoded glyph within 2048 * 2048 * 4 = 16777216 bytes and makes the casts
    // to int lossless.
    if (width == 0 || height == 0 || std::max(width, height) > kMaxGlyphSize)
        return false;
    m_glyphWidth = static_cast<int>(width);
    m_glyphHeight = static_cast<int>(height);
    m_baseline = static_cast<int32_t>(readBigEndian(header, Baseline));
    m_spacing = static_cast<float>(static_cast<int32_t>(readBigEndian(header, Spacing)));
    m_firstCode = readBigEndian(header, FirstCode);

    // Three glyphs have four offsets, in bytes 40 to 55. The sum is made in 64 bits so that a huge
    // count cannot wrap to 0. The last use of `header` is here, since the next getBytes() may
    // overwrite it.
    const uint64_t offsetCount = uint64_t(readBigEndian(header, GlyphCount)) + 1;
    const std::span<const uint8_t> table = getBytes(GlyphOffsets, GlyphOffsets + offsetCount * kWordSize);
    for (size_t entry = 0; entry < table.size(); entry += kWordSize)
        m_offsets.push_back(readBigEndian(table, entry));
    return !table.empty();
}

bool BitmapFontFile::renderGlyph(ImageView* image, char16_t code, int size, Metrics* metrics)
{
    // With a first code of 32, code 65 has index 33 and needs offsets 33 and 34. For a code below
    // the first the subtraction wraps, which the next line catches before the index is used.
    const size_t index = code - m_firstCode;
    if (code < m_firstCode || index + 1 >= m_offsets.size())
        return false;
    const std::span<const uint8_t> data = getBytes(m_offsets[index], m_offsets[index + 1]);
    if (data.size() < kGlyphHeaderSize)
        return false;

    if (image)
    {
        decodePixels(data.subspan(kGlyphHeaderSize));
        *image = {m_pixels.data(), 0, 0, m_glyphWidth, m_glyphHeight, m_glyphWidth * int(kPixelSize), kPixelSize};
    }
    if (metrics)
    {
        // The block starts with the first and last columns in use, both inclusive: columns 2 to 9
        // with a spacing of 1 advance by 1 + 1 + 9 - 2 = 9 pixels, which are then converted to
        // glyph units.
        const int left = static_cast<int>(readBigEndian(data, 0, 2));
        const int right = static_cast<int>(readBigEndian(data, 2, 2));
        const float advance = (m_spacing + 1 + right - left) * (kGlyphUnitsPerEm / size);
        *metrics = {left, m_baseline, m_glyphWidth, m_glyphHeight, std::trunc(advance)};
    }
    return true;
}

/// What the runs do not reach stays transparent.
void BitmapFontFile::decodePixels(std::span<const uint8_t> runs)
{
    m_pixels.assign(kPixelSize * m_glyphWidth * m_glyphHeight, 0);
    auto out = m_pixels.begin();
    for (size_t in = 0; in < runs.size();)
    {
        const bool repeats = runs[in] & kRepeatFlag;
        // The low seven bits hold the count less one. 0x82 draws the one pixel after it three
        // times, while 0x02 is followed by three pixels of their own.
        for (int count = (runs[in++] & ~kRepeatFlag) + 1; count > 0; --count)
        {
            if (in + kPixelSize > runs.size() || out == m_pixels.end())
                return;
            out = std::copy_n(&runs[in], kPixelSize, out);
            // A repeated pixel is stepped over only after its last copy; until then `in` stays on
            // it.
            if (!repeats || count == 1)
                in += kPixelSize;
        }
    }
}

}  // namespace swfplayer
