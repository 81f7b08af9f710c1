/*
 * Packs glyph images into one texture, in rectangles of whole cells. A region is known by its top
 * left cell, whose index in the cell array gives its place in texels. Allocating cuts the wanted
 * part from a free region, and reusing cuts it from the oldest glyph's region; the rest becomes
 * free. Regions are split but not merged, so only a reset brings large ones back. A region must be
 * placed under a key, with the pixels locked, before anything is drawn into it.
 */
#include "swfplayer/text/fonts/TextureCache.h"

#include "swfplayer/core/io/Image.h"
#include "swfplayer/render/BitmapDesc.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/text/fonts/BitmapFont.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

Ptr<BitmapInfo> createCacheBitmap(int width, int height, bool isAlpha)
{
    const std::unique_ptr<ImageRGBA> image = isAlpha ? nullptr : createImageRGBA(width, height);
    const BitmapDesc desc = {.kind = isAlpha ? BitmapKind::Alpha : BitmapKind::RGBA,
                             .width = width,
                             .height = height,
                             .textureWidth = width,
                             .textureHeight = height,
                             .imageRGBA = image.get(),
                             .name = isAlpha ? "TextureCacheAlpha" : "TextureCacheRGBA"};
    // Without a renderer a plain bitmap stands in, so a cache can still be built.
    RenderHandler* renderer = getRenderHandler();
    return renderer ? renderer->createBitmapInfoFromDesc(desc) : new PlainBitmapInfo(desc);
}

bool holds(const TextureCache::Cell& region, int width, int height)
{
    return region.widthInCells * TextureCache::kCellSize >= width &&
           region.heightInCells * TextureCache::kCellSize >= height;
}

}  // namespace

// Mixes in each field that equality compares, so the same glyph with another effect or size is a
// separate entry. Overflow just wraps.
size_t TextureCache::KeyHash::operator()(const GlyphKey& key) const
{
    size_t hash = 5381;
    for (const size_t part : std::initializer_list<size_t>{key.effect.blurY, key.effect.blurX, key.effect.outline,
                                                           key.size, key.code, std::hash<const void*>()(key.font)})
        hash = hash * 65599 + part;
    return hash;
}

TextureCache::TextureCache(int width, int height, int bytesPerPixel)
    : m_width(width), m_height(height), m_bytesPerPixel(bytesPerPixel)
{
    // Rounding comes first, because the cell grid and the bitmap must cover the same area. A width
    // of 500 becomes 512, or 32 cells.
    roundSize(m_width, m_height);
    m_bitmap = createCacheBitmap(m_width, m_height, bytesPerPixel == 1);
    m_bitmap->markUpdatable();
    reset();
}

TextureCache::~TextureCache()
{
    unlock();
}

void TextureCache::roundSize(int& width, int& height)
{
    // For example, 33 becomes 48, 16 stays 16 and 0 becomes 16.
    for (int* size : {&width, &height})
        *size = std::max((*size + kCellSize - 1) / kCellSize, 1) * kCellSize;
}

void TextureCache::reset()
{
    m_regions.clear();
    // The stamp moves on even if no glyph was placed, so each reset gives a new value.
    m_resetStamp = ++m_stamp;
    clearPixels();

    const int rows = m_height / kCellSize;
    // The glyph map and the free list point into this array. It is refilled only here, where both
    // start afresh.
    m_cells.assign(static_cast<size_t>(getCellsPerRow()) * rows, {});
    m_cells.front() = {0, getCellsPerRow(), rows};
    m_freeRegions = {&m_cells.front()};
}

// Does nothing while unlocked; `lock` makes up for it when the cache holds no glyphs.
void TextureCache::clearPixels()
{
    if (m_pixels)
        std::fill_n(m_pixels, static_cast<size_t>(m_width) * m_height * m_bytesPerPixel, 0);
}

TextureCache::Cell* TextureCache::allocate(int width, int height)
{
    Cell* best = nullptr;
    // A region that fits replaces the candidate if it is narrower or lower, so the order of the
    // list matters. After one of 4 by 1 cells, one of 2 by 8 takes over for its width.
    for (Cell* region : m_freeRegions)
        if (holds(*region, width, height) &&
            (!best || region->widthInCells < best->widthInCells || region->heightInCells < best->heightInCells))
            best = region;
    if (best)
    {
        std::erase(m_freeRegions, best);
        // The division is exact only for sizes from roundSize; 20 texels would get a single cell.
        split(*best, width / kCellSize, height / kCellSize);
    }
    return best;
}

TextureCache::Cell* TextureCache::reuseOldest(int width, int height)
{
    GlyphKey oldestKey;
    Cell* oldest = nullptr;
    for (const auto& [key, region] : m_regions)
    {
        if (holds(*region, width, height) && (!oldest || region->stamp < oldest->stamp))
        {
            // The key is copied, so that it does not refer into the map entry that it is used to
            // erase.
            oldestKey = key;
            oldest = region;
        }
    }
    if (oldest)
    {
        removeKey(oldestKey);
        split(*oldest, width / kCellSize, height / kCellSize);
        // `place` advances m_stamp, so this is a new value as long as each reuse is followed by a
        // placement. Holders of old regions can tell from it that they must look again.
        m_resetStamp = m_stamp;
    }
    return oldest;
}

/// Frees what lies to the right of the wanted part, and everything below it.
void TextureCache::split(Cell& region, int widthInCells, int heightInCells)
{
    // Cutting 1 by 1 from a region of 4 by 3 cells, with 32 cells a row, frees 3 by 1 at offset 1
    // and 4 by 2 at offset 32. The region shrinks last, because both pieces are worked out from
    // its old size.
    const auto release = [&](int offset, int width, int height) {
        if (width > 0 && height > 0)
            *m_freeRegions.emplace_back(&region + offset) = {0, width, height};
    };
    release(widthInCells, region.widthInCells - widthInCells, heightInCells);
    release(heightInCells * getCellsPerRow(), region.widthInCells, region.heightInCells - heightInCells);
    region.widthInCells = widthInCells;
    region.heightInCells = heightInCells;
}

bool TextureCache::lock()
{
    if (!m_pixels)
    {
        m_pixels = m_bitmap->lockPixels();
        if (m_regions.empty())
            clearPixels();
    }
    return m_pixels != nullptr;
}

void TextureCache::unlock()
{
    // The pointer is cleared first, so a second call, such as the destructor's, does nothing.
    if (std::exchange(m_pixels, nullptr))
        m_bitmap->unlockPixels();
}

ImageView TextureCache::place(const GlyphKey& key, Cell& region)
{
    region.stamp = m_stamp++;
    m_regions[key] = &region;

    const Rect rect = getRect(region);
    const ImageView view = {m_pixels,          int(rect.xMin),     int(rect.yMin),
                            int(rect.width()), int(rect.height()), m_width * m_bytesPerPixel,
                            m_bytesPerPixel};
    // A reused region still shows its former glyph, and the new image may not cover all of it.
    for (int y = 0; y < view.height; ++y)
        std::fill_n(view.at(0, y), view.width * m_bytesPerPixel, 0);
    return view;
}

Rect TextureCache::getRect(const Cell& region) const
{
    // The cell must be an element of m_cells, not a copy. With 32 cells a row, index 35 is column
    // 3 of row 1, at texel (48, 16).
    const int index = static_cast<int>(&region - m_cells.data());
    const auto x = static_cast<float>(index % getCellsPerRow() * kCellSize);
    const auto y = static_cast<float>(index / getCellsPerRow() * kCellSize);
    return {x, x + region.widthInCells * kCellSize, y, y + region.heightInCells * kCellSize};
}

// Gives the whole region in its rounded size, borders included, not the size of the image.
std::optional<Rect> TextureCache::findRegion(const GlyphKey& key) const
{
    const auto found = m_regions.find(key);
    return found != m_regions.end() ? std::optional(getRect(*found->second)) : std::nullopt;
}

Rect TextureCache::getUv(const Rect& region, float width, float height) const
{
    return {region.xMin / m_width, (region.xMin + width) / m_width, region.yMin / m_height,
            (region.yMin + height) / m_height};
}

bool TextureCache::addGlyph(const GlyphKey& key, const ImageView& image)
{
    // A spare column and row keep the neighbours out of the filter.
    int width = image.width + 1;
    int height = image.height + 1;
    roundSize(width, height);
    Cell* region = lock() ? allocate(width, height) : nullptr;
    if (region)
        copyImage(image, place(key, *region));
    return region != nullptr;
}

std::optional<Rect> TextureCache::findOrAddGlyph(char16_t code, BitmapFont& font, int size)
{
    const GlyphKey key = {&font, code, static_cast<uint16_t>(size)};
    if (const std::optional<Rect> region = findRegion(key))
        return region;

    ImageView image;
    // The extra texel matches addGlyph. An image that passes fits an empty cache, so the attempt
    // after the reset finds room.
    if (!lock() || !font.renderGlyph(&image, code, size, nullptr) || !couldHold(image.width + 1, image.height + 1))
        return std::nullopt;
    if (!addGlyph(key, image))
    {
        // Waiting quads may still show glyphs that the reset drops, so they are drawn first.
        // addGlyph then locks the cache again.
        getRenderHandler()->flushMeshBuffer();
        reset();
        addGlyph(key, image);
    }
    return findRegion(key);
}

std::unique_ptr<TextureCache> createRGBATextureCache(int width, int height)
{
    constexpr int kRgbaBytes = 4;
    return std::make_unique<TextureCache>(width, height, kRgbaBytes);
}

}  // namespace swfplayer
