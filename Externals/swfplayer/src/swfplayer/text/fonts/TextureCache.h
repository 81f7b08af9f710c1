#pragma once

#include "swfplayer/render/ImageFilter.h"
#include "swfplayer/text/fonts/GlyphSource.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace swfplayer
{

class BitmapFont;

struct GlyphKey
{
    const GlyphSource* font = nullptr;
    char16_t code = 0;
    uint16_t size = 0;
    GlyphEffect effect = {};

    bool operator==(const GlyphKey&) const = default;
};

/// An atlas of glyph images. Each takes a rectangle of whole cells. Sizes are in texels.
class TextureCache
{
public:
    static constexpr int kCellSize = 16;

    /// Only the top left cell of a region counts.
    struct Cell
    {
        uint64_t stamp = 0;  ///< when the glyph was placed; using it again does not count
        int widthInCells = 0;
        int heightInCells = 0;
    };

    /// One byte a pixel is alpha, and four are RGBA.
    TextureCache(int width, int height, int bytesPerPixel);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Up to whole cells, and to one at least.
    static void roundSize(int& width, int& height);

    BitmapInfo* getBitmap() const { return m_bitmap.get(); }
    /// Changes whenever a glyph loses its place.
    uint64_t getResetStamp() const { return m_resetStamp; }
    bool couldHold(int width, int height) const { return width <= m_width && height <= m_height; }

    /// Forgets every glyph.
    void reset();

    /// Both take a rounded size, and give null when no free, or no used, region is that large.
    Cell* allocate(int width, int height);
    Cell* reuseOldest(int width, int height);

    /// False without a texture. The pixels stay locked until the next draw.
    bool lock();
    void unlock();
    /// Gives the region to the glyph and returns its pixels, cleared. The cache must be locked.
    ImageView place(const GlyphKey& key, Cell& region);
    void removeKey(const GlyphKey& key) { m_regions.erase(key); }

    std::optional<Rect> findRegion(const GlyphKey& key) const;
    /// A cache that is full starts over.
    std::optional<Rect> findOrAddGlyph(char16_t code, BitmapFont& font, int size);

    /// The texture coordinates of so many texels at the top left of a region.
    Rect getUv(const Rect& region, float width, float height) const;

private:
    struct KeyHash
    {
        size_t operator()(const GlyphKey& key) const;
    };

    int getCellsPerRow() const { return m_width / kCellSize; }
    Rect getRect(const Cell& region) const;
    void split(Cell& region, int widthInCells, int heightInCells);
    void clearPixels();
    bool addGlyph(const GlyphKey& key, const ImageView& image);

    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 1;
    uint64_t m_stamp = 0;
    uint64_t m_resetStamp = 0;
    std::vector<Cell> m_cells;  ///< row after row
    std::vector<Cell*> m_freeRegions;
    std::unordered_map<GlyphKey, Cell*, KeyHash> m_regions;
    Ptr<BitmapInfo> m_bitmap;
    uint8_t* m_pixels = nullptr;  ///< null while unlocked
};

/// A cache of four bytes a pixel, for the colours of bitmap fonts.
std::unique_ptr<TextureCache> createRGBATextureCache(int width, int height);

}  // namespace swfplayer
