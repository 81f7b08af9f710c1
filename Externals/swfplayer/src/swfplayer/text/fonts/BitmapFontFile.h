#pragma once

#include "swfplayer/core/io/File.h"
#include "swfplayer/text/fonts/BitmapFont.h"

#include <span>
#include <vector>

namespace swfplayer
{

/// A ".fnt" file. One that is missing or damaged has no glyphs.
class BitmapFontFile final : public BitmapFont
{
public:
    /// Without `loadWholeFile` the file stays open, and each glyph is read when it is needed.
    BitmapFontFile(BitmapFontCache& owner, const String& path, bool loadWholeFile);

    bool renderGlyph(ImageView* image, char16_t code, int size, Metrics* metrics) override;

private:
    bool readHeader();
    /// Empty unless the file has all those bytes. Valid until the next call.
    std::span<const uint8_t> getBytes(uint64_t start, uint64_t end);
    void decodePixels(std::span<const uint8_t> runs);

    std::unique_ptr<File> m_file;  ///< null once `m_bytes` is the whole file
    std::vector<uint8_t> m_bytes;
    uint32_t m_fileSize = 0;

    int m_glyphWidth = 0;
    int m_glyphHeight = 0;
    int m_baseline = 0;
    float m_spacing = 0.0f;
    uint32_t m_firstCode = 0;
    std::vector<uint32_t> m_offsets;  ///< of each glyph, and of the end of the last
    std::vector<uint8_t> m_pixels;
};

}  // namespace swfplayer
