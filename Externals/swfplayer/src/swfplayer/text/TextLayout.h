#pragma once

#include "swfplayer/text/TextRecord.h"

#include <span>

namespace swfplayer
{

/// Breaks runs of text and images into lines. Glyphs gather in a word, words in a line, and lines become the
/// finished records. Lengths are in pixels, from the field's origin.
class TextLayout
{
public:
    /// Counted in glyphs.
    struct Line
    {
        int first = 0;
        int count = 0;
    };

    /// Forgets the last layout. Characters are shown as stars when `isPassword`.
    void begin(const ParagraphFormat& format, float fieldWidth, bool isPassword);
    /// The style must have a font.
    void appendText(const String& text, const TextStyle& style);
    /// Without a bitmap it only leaves the room for the display object at that depth.
    void appendImage(BitmapInfo* bitmap, int objectDepth, float width, float height, const TextStyle& style);
    void finish();
    void centerVertically(float fieldHeight);

    std::span<const TextRecord> getRecords() const { return m_records; }
    std::span<const Line> getLines() const { return m_lines; }
    /// What scripts measure: it starts at the origin and knows nothing of the alignment.
    const Rect& getTextBounds() const { return m_textBounds; }
    /// Where the records lie.
    Rect getOccupiedBounds() const;
    bool hasMissingGlyphs() const { return m_hasMissingGlyphs; }

    /// From the baseline up by the text's height. Past the last glyph it is the end of the text, `endHeight` high.
    Rect getCharBoundaries(int index, float endHeight) const;

private:
    enum class LineBreak
    {
        IfFull,
        Forced,
        EndOfParagraph  ///< forced, and never justified
    };

    struct FloatingImage
    {
        FloatMode side = FloatMode::Left;
        Rect bounds;
    };

    /// What floating images take from each end of a line.
    struct Insets
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    TextRecord createRecord(const TextStyle& style) const;
    GlyphEntry createGlyph(char16_t code, const TextStyle& style);
    float getFreeWidth(Insets floats) const;
    Insets measureFloats() const;
    void placeWord(LineBreak lineBreak);
    void finishLine(LineBreak lineBreak, Insets floats);
    void alignLine(TextAlign alignment, float extraSpace);
    void justifyLine(float extraSpace);

    ParagraphFormat m_format;
    float m_fieldWidth = 0.0f;
    bool m_isPassword = false;

    std::vector<TextRecord> m_records;
    std::vector<TextRecord> m_line;
    std::vector<TextRecord> m_word;
    std::vector<FloatingImage> m_floats;
    std::vector<Line> m_lines;
    Point m_pen;  ///< the top left corner of the current line
    float m_lineDescent = 0.0f;
    Rect m_textBounds;
    bool m_hasMissingGlyphs = false;
};

}  // namespace swfplayer
