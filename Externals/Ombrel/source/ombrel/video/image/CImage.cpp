/*
 * Keeps an image with its mip chain in one block of memory, owned or borrowed, and copies, fills
 * and scales it. The constructors and createFromData fix format, size and mip count first, because
 * own() derives the storage size from them. copyTo clips a rectangle and then either moves PVRTC
 * blocks one by one or leaves the pixels to convert(). Scaling goes through resample, which
 * filters four-byte pixels with SBand and average and converts the result last.
 */
#include "ombrel/video/image/CImage.h"

#include "ombrel/video/image/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ombrel::video
{
namespace
{

using namespace pixel_format;
using enum E_PIXEL_FORMAT;

/// The layout of SColor.
constexpr E_PIXEL_FORMAT kColorFormat = R8G8B8A8;
constexpr size_t kColorBytes = 4;

// Formats that fill() can write; getPixel reads these and two more.
bool canFill(E_PIXEL_FORMAT format)
{
    return format == R5G6B5 || format == A1R5G5B5 || format == A8R8G8B8 || format == B8G8R8A8 || format == R8G8B8A8;
}

/// The format that the box filter works in: four channels of one byte each.
E_PIXEL_FORMAT getWorkingFormat(E_PIXEL_FORMAT format)
{
    const SPixelFormatDesc& desc = getDescription(format);
    return desc.bits == 32 && desc.unit == SPixelFormatDesc::Unit::U8 ? format : kColorFormat;
}

/// The stretch of source pixels, along one axis, that one target pixel covers.
struct SBand
{
    // Scaling 5 pixels to 2 gives a scale of 2.5: band 0 runs from 0 to 2.5 and reads pixels 0 to
    // 2, band 1 runs from 2.5 to 5 and reads pixels 2 to 4. Neither extent may be 0.
    SBand(uint32_t index, uint32_t sourceExtent, uint32_t targetExtent)
    {
        constexpr float kRoundingSlack = 0.0001f;
        const float scale = static_cast<float>(sourceExtent) / static_cast<float>(targetExtent);
        from = scale * static_cast<float>(index);
        to = scale * static_cast<float>(index + 1);
        end = std::min(static_cast<uint32_t>(std::ceil(to)), sourceExtent);
        // Rounding can leave `from` a hair below a whole number, which would draw in a pixel that
        // the band barely touches. The bound of end - 1 keeps at least one pixel in the band.
        first = std::min(static_cast<uint32_t>(from + kRoundingSlack), end - 1);
    }

    float getWeight(uint32_t pixel) const
    {
        const auto start = static_cast<float>(pixel);
        // A pixel cut by an edge of the band counts for the part inside. In the 5 to 2 example,
        // pixel 2 weighs 2.5 - 2 = 0.5 in band 0 and 3 - 2.5 = 0.5 in band 1.
        return start < from ? start + 1.0f - from : start + 1.0f > to ? to - start : 1.0f;
    }

    float from = 0.0f;
    float to = 0.0f;
    uint32_t first = 0;
    uint32_t end = 0;
};

// The bias joins the sum before the division, so its effect depends on the total weight. When both
// sides are halved the total is 4, and a bias of 2 adds 0.5 to the result, which turns the
// truncating cast into rounding. The image must have four bytes per pixel.
std::array<uint8_t, kColorBytes> average(const CImage& image, const SBand& columns, const SBand& rows, float bias)
{
    std::array<float, kColorBytes> sums{};
    float totalWeight = 0.0f;
    for (uint32_t y = rows.first; y < rows.end; ++y)
    {
        const uint8_t* row = image.getData() + size_t{y} * image.getPitch();
        for (uint32_t x = columns.first; x < columns.end; ++x)
        {
            const float weight = rows.getWeight(y) * columns.getWeight(x);
            totalWeight += weight;
            for (size_t i = 0; i < kColorBytes; ++i)
                sums[i] += weight * static_cast<float>(row[x * kColorBytes + i]);
        }
    }

    std::array<uint8_t, kColorBytes> color{};
    for (size_t i = 0; i < kColorBytes; ++i)
        color[i] = static_cast<uint8_t>(std::clamp((bias + sums[i]) / totalWeight, 0.0f, 255.0f));
    return color;
}

/// One level of an image, seen as a grid of blocks; an uncompressed pixel is a block of its own.
struct SBlockGrid
{
    SBlockGrid(const CImage& image, uint32_t level)
        : desc(getDescription(image.getPixelFormat())), width(computeMipExtent(image.getWidth(), level)),
          height(computeMipExtent(image.getHeight(), level)), pitch(computePitch(image.getPixelFormat(), width))
    {
    }

    core::rect<int> getBounds() const { return {0, 0, static_cast<int>(width), static_cast<int>(height)}; }
    // A level smaller than a block still takes up one: 2 / 4 gives 0, raised to 1.
    uint32_t getColumns() const { return std::max(width / desc.blockWidth, 1u); }
    uint32_t getRows() const { return std::max(height / desc.blockHeight, 1u); }
    core::vector2d<uint32_t> getBlock(core::vector2d<int> pixel) const
    {
        return core::vector2d<uint32_t>(core::vector2d<int>(pixel.X / desc.blockWidth, pixel.Y / desc.blockHeight));
    }
    size_t getOffset(core::vector2d<int> pixel) const
    {
        return size_t{getBlock(pixel).Y} * pitch + size_t{getBlock(pixel).X} * desc.bytes;
    }
    size_t getTwiddledOffset(core::vector2d<uint32_t> block) const
    {
        return size_t{computeTwiddledIndex(getColumns(), getRows(), block.X, block.Y)} * desc.bytes;
    }

    // Members are initialised in this order, and pitch is computed from width, so width must stay
    // ahead of it.
    const SPixelFormatDesc& desc;
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
};

// Copies whole blocks, even those that the area only partly covers. Offsets are computed for each
// block because neighbours in the image need not be neighbours in memory.
void copyTwiddledBlocks(const uint8_t* source, const SBlockGrid& from, const core::rect<int>& area, uint8_t* target,
                        const SBlockGrid& to, core::vector2d<int> position)
{
    const core::vector2d<uint32_t> first = from.getBlock(area.UpperLeft);
    // The lower right corner is exclusive: with blocks 4 wide, an area ending at 8 has its last
    // pixel at 7, in block 1.
    const core::vector2d<uint32_t> last = from.getBlock(area.LowerRight - core::vector2d<int>(1));
    for (uint32_t y = first.Y; y <= last.Y; ++y)
    {
        for (uint32_t x = first.X; x <= last.X; ++x)
        {
            const core::vector2d<uint32_t> block(x, y);
            const core::vector2d<uint32_t> targetBlock = to.getBlock(position) + block - first;
            if (targetBlock.X < to.getColumns() && targetBlock.Y < to.getRows())
                std::memmove(target + to.getTwiddledOffset(targetBlock), source + from.getTwiddledOffset(block),
                             from.desc.bytes);
        }
    }
}

}  // namespace

// Allocates nothing and takes the pointer as it is. Negative sides become 0.
CImage::CImage(E_PIXEL_FORMAT format, core::dimension2d<int> size, uint32_t mipCount, uint8_t* borrowed)
    : m_format(format), m_width(static_cast<uint32_t>(std::max(size.Width, 0))),
      m_height(static_cast<uint32_t>(std::max(size.Height, 0))), m_mipCount(mipCount), m_data(borrowed)
{
}

CImage::CImage(E_PIXEL_FORMAT format, core::dimension2d<int> size, bool withMipMaps) : CImage(format, size, 0, nullptr)
{
    constexpr uint32_t kShadeStep = 15;
    // The level count includes level 0, while m_mipCount does not. It must be set before own(),
    // which sizes the storage by it.
    m_mipCount = withMipMaps ? computeMipLevelCount(m_width, m_height) - 1 : 0;
    own({});
    // For the last level, getData(level + 1) is the end of the storage. Levels 1, 2 and 3 are
    // filled with 0, 15 and 30.
    for (uint32_t level = 1; level <= m_mipCount; ++level)
        std::fill(getData(level), getData(level + 1), static_cast<uint8_t>((level - 1) * kShadeStep));
}

CImage::CImage(E_PIXEL_FORMAT format, const CImage& source) : CImage(format, source.getSize(), source.hasMipMaps())
{
    // Only level 0 is converted; further levels keep the grey shades from the delegated
    // constructor.
    if (source.m_data && convert(source.m_format, source.m_data, 0, format, m_data, 0, m_width, m_height))
        return;
    m_format = None;
    // Cleared before own(), so that the storage shrinks along with the size.
    m_width = m_height = m_mipCount = 0;
    own({});
}

// Data that is too short is padded with zeros and data that is too long is cut. m_data is taken
// after the resize, since that may move the bytes.
void CImage::own(std::vector<uint8_t> data)
{
    m_storage = std::move(data);
    m_storage.resize(m_mipCount == 0 ? getDataSize() : getLevelOffset(m_mipCount + 1));
    m_data = m_storage.empty() ? nullptr : m_storage.data();
}

ImagePtr CImage::create(E_PIXEL_FORMAT format, core::dimension2d<int> size)
{
    return new CImage(format, size);
}

ImagePtr CImage::createFromData(E_PIXEL_FORMAT format, core::dimension2d<int> size, void* data, Storage storage,
                                uint32_t mipCount)
{
    auto* bytes = static_cast<uint8_t*>(data);
    // Starts out borrowing. For a copy, own() then points the image at zeroed storage of its own,
    // while `bytes` still refers to the caller's data, which must cover level 0 and all `mipCount`
    // levels. Null data leaves the zeros.
    ImagePtr image = new CImage(format, size, mipCount, bytes);
    if (storage == Storage::Copy)
    {
        image->own({});
        if (bytes)
            std::copy_n(bytes, image->m_storage.size(), image->m_data);
    }
    return image;
}

ImagePtr CImage::createFromData(E_PIXEL_FORMAT format, core::dimension2d<int> size, std::vector<uint8_t> data,
                                uint32_t mipCount)
{
    ImagePtr image = new CImage(format, size, mipCount, nullptr);
    image->own(std::move(data));
    return image;
}

uint32_t CImage::getLevelOffset(uint32_t level) const
{
    return computeMipChainSize(m_format, m_width, m_height, 1, level);
}

SColor CImage::getPixel(int x, int y) const
{
    SColor color;
    // A negative coordinate becomes a huge unsigned number, so one comparison per axis catches
    // both sides.
    const bool inside = static_cast<uint32_t>(x) < m_width && static_cast<uint32_t>(y) < m_height;
    if (inside && m_data && (canFill(m_format) || m_format == A8 || m_format == R8G8B8))
        convert(m_format, m_data + SBlockGrid(*this, 0).getOffset({x, y}), 0, kColorFormat, &color, 0, 1, 1);
    return color;
}

void CImage::fill(SColor color)
{
    if (!m_data || !canFill(m_format))
        return;

    // One pixel, and then twice as many at each step.
    convert(kColorFormat, &color, 0, m_format, m_data, 0, 1, 1);
    const size_t size = getDataSize();
    // Ten pixels of 4 bytes grow from 4 to 8, 16 and 32 bytes; the last step copies only the 8
    // that remain.
    for (size_t filled = getDescription(m_format).bytes; filled < size; filled *= 2)
        std::memcpy(m_data + filled, m_data, std::min(filled, size - filled));
}

void CImage::copyTo(CImage& target, core::vector2d<int> position, const core::rect<int>& sourceRect,
                    const core::rect<int>* clip, uint32_t targetLevel) const
{
    // PVRTC blocks cannot be scaled or converted, so they go from a level to the same level.
    const bool twiddled = isPvrtc(m_format) || isPvrtc(target.m_format);
    const uint32_t sourceLevel = twiddled ? targetLevel : 0;
    if (!m_data || !target.m_data || sourceLevel > m_mipCount || targetLevel > target.m_mipCount ||
        (twiddled && m_format != target.m_format))
        return;

    const SBlockGrid from(*this, sourceLevel);
    const SBlockGrid to(target, targetLevel);
    // Subtracting the shift brings target rectangles into source coordinates, so that all clipping
    // happens there.
    const core::vector2d<int> shift = position - sourceRect.UpperLeft;
    core::rect<int> area = sourceRect;
    area.clipTo(from.getBounds());
    area.clipTo(to.getBounds() - shift);
    if (clip)
        area.clipTo(*clip - shift);
    if (area.isEmpty())
        return;

    // Clipping may have moved the corner. A rectangle at 0 placed at -3 is cut to start at 3, and
    // its position becomes 0.
    position = area.UpperLeft + shift;
    if (twiddled)
        copyTwiddledBlocks(getData(sourceLevel), from, area, target.getData(targetLevel), to, position);
    else
        convert(m_format, m_data + from.getOffset(area.UpperLeft), from.pitch, target.m_format,
                target.getData(targetLevel) + to.getOffset(position), to.pitch, static_cast<uint32_t>(area.getWidth()),
                static_cast<uint32_t>(area.getHeight()));
}

void CImage::copyToScaling(CImage& target, uint32_t targetPitch) const
{
    // Equal sizes need no filter, and copyTo can also carry PVRTC blocks between images of one
    // format.
    if (getSize() == target.getSize())
        copyTo(target, {}, {{}, getSize()});
    else
        resample(target.m_data, target.m_width, target.m_height, target.m_format, targetPitch);
}

void CImage::resample(void* target, uint32_t width, uint32_t height, E_PIXEL_FORMAT format, uint32_t targetPitch,
                      float bias) const
{
    if (!m_data || !target || m_width == 0 || m_height == 0)
        return;
    // A bias would change the values even at equal size, so only a bias of 0 may skip the filter.
    if (width == m_width && height == m_height && bias == 0.0f)
    {
        convert(m_format, m_data, 0, format, target, targetPitch, width, height);
        return;
    }
    // The copy is already in a working format, so this recurses once. If its conversion fails, the
    // copy has no data and the inner call returns without writing.
    if (getWorkingFormat(m_format) != m_format)
    {
        CImage(kColorFormat, *this).resample(target, width, height, format, targetPitch, bias);
        return;
    }

    // Filtered in this image's own byte order; the conversion then sorts the channels.
    std::vector<uint8_t> filtered(computeSize(m_format, width, height));
    auto out = filtered.begin();
    for (uint32_t y = 0; y < height; ++y)
    {
        // The row band is the same for the whole target row, so it is built once outside the inner
        // loop.
        const SBand rows(y, m_height, height);
        for (uint32_t x = 0; x < width; ++x)
            out = std::ranges::copy(average(*this, SBand(x, m_width, width), rows, bias), out).out;
    }
    convert(m_format, filtered.data(), 0, format, target, targetPitch, width, height);
}

}  // namespace ombrel::video
