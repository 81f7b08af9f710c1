/*
 * Lays out a text field by moving records from m_word to m_line and on to m_records. A layout
 * starts with begin(), takes text and images in reading order, and needs finish() to flush the
 * last word and line before it is centred or queried. While a record waits in a word or a line,
 * its yOffset is a height above the baseline; finishLine() turns that into a position in the
 * field. Floating images bypass the word and the line, and narrow the lines beside them.
 */
#include "swfplayer/text/TextLayout.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/text/WritingSystems.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

// Marks a place where a line may break: decode() puts it for a bar, and createGlyph() makes it a
// space with an advance of 0, which ends a word as other spaces do.
constexpr char16_t kBreakPoint = 17;
constexpr char16_t kNoBreakSpace = 160;
/// What a field keeps free beside its text.
constexpr float kGutter = 4.0f;
/// Images that float further out than this take nothing from a line.
constexpr float kFarAway = 10000.0f;
constexpr int kMaxMissingGlyphReports = 10;
/// Room that a word's record takes at once, so that its glyphs are not reallocated one by one.
constexpr size_t kWordGlyphs = 16;

// Shared by all layouts and never reset here, so the limit holds for the whole run of the program
// and not for each field.
int g_missingGlyphReports = 0;

void reportMissingGlyph(char16_t code, const Font& font)
{
    if (g_missingGlyphReports == kMaxMissingGlyphReports)
        return;
    ++g_missingGlyphReports;
    logError("EditTextCharacter::display() -- missing glyph for char %d -- make sure character shapes for font %s are "
             "being exported into your SWF file!\n",
             int(code), font.getStyle().name.c_str());
}

std::u16string decode(const String& text)
{
    std::u16string codes = text.toUTF16();
    if (rightToLeft)
    {
        shapeArabic(codes);
        reorderForMirroring(codes);
    }
    else if (barLineBreaks)
    {
        std::ranges::replace(codes, u'|', kBreakPoint);
    }
    return codes;
}

float getWidth(std::span<const TextRecord> records)
{
    float width = 0.0f;
    for (const TextRecord& record : records)
        width += record.getWidth();
    return width;
}

/// Of records that are not placed yet, whose y offset is still their height above the baseline.
struct LineMetrics
{
    // Records on the baseline are measured first, because the others are fitted around the ascent
    // that those give.
    explicit LineMetrics(std::span<const TextRecord> line)
    {
        for (const TextRecord& record : line)
        {
            if (record.verticalAlign == VerticalAlign::None || record.verticalAlign == VerticalAlign::Bottom)
            {
                ascent = std::max(ascent, record.yOffset);
                descent = std::max(descent, record.lineHeight - record.yOffset);
            }
        }
        for (const TextRecord& record : line)
        {
            if (record.verticalAlign == VerticalAlign::Middle)
            {
                // The record's middle goes to half the ascent above the baseline. The descent
                // comes first, since the next line changes the ascent. With ascent 10, descent 2
                // and a record 30 high, the descent becomes (30 - 10) / 2 = 10 and the ascent (30
                // + 10) / 2 = 20, so the line is just 30 high.
                descent = std::max(descent, (record.lineHeight - ascent) / 2);
                ascent = std::max(ascent, (record.lineHeight + ascent) / 2);
            }
            else if (record.verticalAlign == VerticalAlign::Top)
            {
                descent = std::max(descent, record.lineHeight - ascent);
            }
        }
    }

    float getHeight() const { return ascent + descent; }

    /// From the top of the line.
    float getBaseline(const TextRecord& record) const
    {
        switch (record.verticalAlign)
        {
        case VerticalAlign::Top: return record.yOffset;
        case VerticalAlign::Middle: return (getHeight() + record.yOffset) / 2;
        default: return ascent;
        }
    }

    float ascent = 0.0f;
    float descent = 0.0f;
};

bool canMerge(const TextRecord& a, const TextRecord& b)
{
    // Records from appendImage() have no font, so an image is never merged and stays the front
    // glyph of its own record, where isImage() looks for it.
    return a.font && a.font == b.font && a.color == b.color && a.underline == b.underline &&
           a.textHeight == b.textHeight && a.leftToRight == b.leftToRight;
}

/// The spaces that end a line.
std::span<GlyphEntry> getTrailingSpaces(std::span<TextRecord> line)
{
    // appendText() can leave records without glyphs, so the search goes back to the last one that
    // has some. Spaces in the records before that one do not count.
    const auto last = std::find_if(line.rbegin(), line.rend(), [](const TextRecord& r) { return !r.glyphs.empty(); });
    if (last == line.rend())
        return {};
    const auto isInk = [](const GlyphEntry& glyph) { return glyph.code != u' '; };
    return {std::find_if(last->glyphs.rbegin(), last->glyphs.rend(), isInk).base(), last->glyphs.end()};
}

}  // namespace

void TextLayout::begin(const ParagraphFormat& format, float fieldWidth, bool isPassword)
{
    m_format = format;
    m_fieldWidth = fieldWidth;
    m_isPassword = isPassword;
    m_records.clear();
    m_line.clear();
    m_word.clear();
    m_floats.clear();
    m_lines.clear();
    // A negative indent can pull the first line left of the margin, but not beyond the field's
    // edge.
    m_pen = {std::max(0.0f, format.leftMargin + format.indent), 0.0f};
    m_lineDescent = 0.0f;
    m_textBounds = {};
    m_hasMissingGlyphs = false;
}

TextRecord TextLayout::createRecord(const TextStyle& style) const
{
    Font& font = *style.font;
    const auto size = static_cast<float>(style.size);
    const float faceHeight = finiteOrZero(size * font.getHeight() / font.getUnitsPerEm());
    return {.font = style.font,
            .color = style.color,
            .underline = style.underline,
            .leftToRight = style.leftToRight,
            .yOffset = size * (1.0f + font.getStyle().leading - font.getStyle().descent),
            .textHeight = size,
            .lineHeight = m_format.leading + size * font.getStyle().leading + (faceHeight != 0.0f ? faceHeight : size)};
}

GlyphEntry TextLayout::createGlyph(char16_t code, const TextStyle& style)
{
    const bool isSpace = code == u' ' || code == kBreakPoint;
    // Spaces stay spaces in a password field, so its lines still break there.
    const char16_t shown = isSpace ? u' ' : m_isPassword ? u'*' : code;
    // A no-break space is looked up as a space but keeps its own code, so it neither ends a word
    // nor stretches in a justified line.
    const char16_t lookedUp = shown == kNoBreakSpace ? u' ' : shown;

    DeviceGlyph glyph;
    if (!style.font->getGlyph(lookedUp, style.size, glyph))
    {
        m_hasMissingGlyphs = true;
        reportMissingGlyph(lookedUp, *style.font);
    }
    const float advance = style.font->getScale(float(style.size)) * (glyph.advance + m_format.letterSpacing);
    return {.advance = code == kBreakPoint ? 0.0f : advance, .provider = std::move(glyph.provider), .code = shown};
}

void TextLayout::appendText(const String& text, const TextStyle& style)
{
    const Insets floats = measureFloats();
    const TextRecord emptyRecord = createRecord(style);
    TextRecord record = emptyRecord;
    record.glyphs.reserve(kWordGlyphs);
    // The word may have begun in an earlier run of another style, since a change of style does not
    // end it.
    float wordWidth = getWidth(m_word);
    const auto endWord = [&](LineBreak lineBreak) {
        m_word.push_back(std::exchange(record, emptyRecord));
        record.glyphs.reserve(kWordGlyphs);
        placeWord(lineBreak);
        wordWidth = 0.0f;
    };

    char16_t previous = 0;
    for (const char16_t code : decode(text))
    {
        // A carriage return and the line feed after it make one break, which the return has
        // already made.
        if (std::exchange(previous, code) == u'\r' && code == u'\n')
            continue;
        if (code == u'\b')
        {
            // A backspace takes the width from the glyph before it, so that the next glyph lands
            // on top of it. It reaches no glyph outside the current record.
            if (!record.glyphs.empty())
                wordWidth -= std::exchange(record.glyphs.back().advance, 0.0f);
        }
        else if (code == u'\n' || code == u'\r')
        {
            // The newline becomes a glyph without width, so that its line counts it. The first
            // call below may still move the word to a new line; the second has no word left and
            // ends that line.
            record.glyphs.push_back({.code = u'\n'});
            endWord(LineBreak::IfFull);
            placeWord(LineBreak::EndOfParagraph);
        }
        else
        {
            GlyphEntry glyph = createGlyph(code, style);
            // A word that no line could hold is broken.
            if (wordWidth > 0.0f && floats.left + m_pen.x + wordWidth + glyph.advance >= getFreeWidth(floats))
                endWord(LineBreak::Forced);
            wordWidth += glyph.advance;
            const bool isSpace = glyph.code == u' ';
            record.glyphs.push_back(std::move(glyph));
            if (isSpace)
                endWord(LineBreak::IfFull);
        }
    }
    // The word stays open, because the next run or image may continue it. finish() places what is
    // left.
    m_word.push_back(std::move(record));
    m_lineDescent = std::max(m_lineDescent, style.font->getScale(float(style.size)) * style.font->getDescent());
}

void TextLayout::appendImage(BitmapInfo* bitmap, int objectDepth, float width, float height, const TextStyle& style)
{
    const float advance = style.paddingLeft + width + style.paddingRight;
    const float fullHeight = style.paddingTop + height + style.paddingBottom;
    // An image stands in for one glyph, whose advance includes the padding. Its bounds are
    // negative upwards from the baseline: 10 high over a bottom padding of 2, it spans -12 to -2.
    TextRecord record = {
        .yOffset = fullHeight,
        .textHeight = fullHeight,
        .lineHeight = fullHeight + m_format.leading,
        .verticalAlign = style.verticalAlign,
        .glyphs = {{.advance = advance, .kind = bitmap ? GlyphEntry::Kind::Bitmap : GlyphEntry::Kind::DisplayObject}},
        .image = bitmap,
        .objectDepth = objectDepth,
        .imageBounds = {style.paddingLeft, style.paddingLeft + width, -style.paddingBottom - height,
                        -style.paddingBottom}};
    if (style.floatMode == FloatMode::None)
        return m_word.push_back(std::move(record));

    // A floating image is placed at once, at the top of the current line, even when that line
    // already holds words.
    const float x = style.floatMode == FloatMode::Left ? m_pen.x : getFreeWidth({}) - advance;
    record.xOffset = x;
    record.yOffset += m_pen.y;
    m_records.push_back(std::move(record));
    m_floats.push_back({style.floatMode, {x, x + std::trunc(advance), m_pen.y, m_pen.y + std::trunc(fullHeight)}});
}

void TextLayout::finish()
{
    // The first call places the last word, perhaps on a new line. The second has no word left and
    // ends the line as the last of a paragraph, so it is not justified.
    placeWord(LineBreak::IfFull);
    placeWord(LineBreak::EndOfParagraph);
}

float TextLayout::getFreeWidth(Insets floats) const
{
    // This is the x coordinate where text must end, not a width. A field 200 wide with a right
    // margin of 10 and no floats gives 200 - 10 - 0 - 4 = 186.
    return m_fieldWidth - m_format.rightMargin - floats.right - kGutter;
}

TextLayout::Insets TextLayout::measureFloats() const
{
    for (const auto& [side, bounds] : m_floats)
    {
        if (bounds.xMin > kFarAway || bounds.xMax < -kFarAway || bounds.yMax < m_pen.y ||
            bounds.yMin > m_pen.y + LineMetrics(m_line).getHeight())
            continue;
        // The first image found beside the line decides; the insets of several are not added up.
        return side == FloatMode::Left ? Insets{.left = bounds.width()} : Insets{.right = bounds.width()};
    }
    return {};
}

void TextLayout::placeWord(LineBreak lineBreak)
{
    const Insets floats = measureFloats();
    const bool isFull = m_pen.x + floats.left + getWidth(m_line) + getWidth(m_word) >= getFreeWidth(floats);
    // An empty line takes its word however wide that is, so no line is finished without records.
    if (!m_line.empty() && (isFull || lineBreak != LineBreak::IfFull))
        finishLine(lineBreak, floats);

    const bool startsLine = m_line.empty();
    for (TextRecord& record : m_word)
    {
        if (!startsLine && canMerge(m_line.back(), record))
            std::ranges::move(record.glyphs, std::back_inserter(m_line.back().glyphs));
        else
            m_line.push_back(std::move(record));
    }
    m_word.clear();
}

void TextLayout::finishLine(LineBreak lineBreak, Insets floats)
{
    const std::span<const GlyphEntry> spaces = getTrailingSpaces(m_line);
    // The last trailing space is left out of the width, so that it does not push right-aligned
    // text away from the edge.
    const float width = getWidth(m_line) - (spaces.empty() ? 0.0f : spaces.back().advance);
    // Must be taken before the loop below, which overwrites the yOffset that the metrics are read
    // from.
    const LineMetrics metrics(m_line);

    Line line = {.first = m_lines.empty() ? 0 : m_lines.back().first + m_lines.back().count};
    float x = floats.left + m_pen.x;
    for (TextRecord& record : m_line)
    {
        record.xOffset = std::exchange(x, x + record.getWidth());
        record.yOffset = m_pen.y + metrics.getBaseline(record);
        line.count += static_cast<int>(record.glyphs.size());
    }
    if (m_format.alignment != TextAlign::Justify || lineBreak != LineBreak::EndOfParagraph)
        alignLine(m_format.alignment, getFreeWidth(floats) - (width + floats.left + m_pen.x));

    m_lines.push_back(line);
    std::ranges::move(m_line, std::back_inserter(m_records));
    m_line.clear();
    m_textBounds.expandTo(m_pen + Point{width, metrics.getHeight()});
    m_pen = {std::max(0.0f, m_format.leftMargin + (lineBreak == LineBreak::IfFull ? 0.0f : m_format.indent)),
             m_pen.y + metrics.getHeight()};
}

void TextLayout::alignLine(TextAlign alignment, float extraSpace)
{
    if (alignment == TextAlign::Justify)
        justifyLine(extraSpace);
    else if (alignment == TextAlign::Right || alignment == TextAlign::Center)
        for (TextRecord& record : m_line)
            record.xOffset += alignment == TextAlign::Right ? extraSpace : extraSpace / 2;
}

void TextLayout::justifyLine(float extraSpace)
{
    // The last of the trailing spaces is already no part of the line's width.
    const std::span<GlyphEntry> trailing = getTrailingSpaces(m_line);
    // Trailing spaces give their width to the spaces inside the line. With 12 to fill and two
    // trailing spaces of 4 each, 12 + 4 = 16 is shared out, so two inner spaces get 8 each.
    for (GlyphEntry& space : trailing)
        extraSpace += std::exchange(space.advance, 0.0f) * (&space != &trailing.back());

    // Starting below zero takes the trailing spaces out of the count. A line with no inner space
    // returns early, which also avoids a division by 0.
    auto remaining = -std::ssize(trailing);
    for (const TextRecord& record : m_line)
        remaining += std::ranges::count(record.glyphs, u' ', &GlyphEntry::code);
    if (remaining == 0)
        return;

    const float share = extraSpace / static_cast<float>(remaining);
    float shift = 0.0f;
    for (TextRecord& record : m_line)
    {
        // Earlier records' shares move this record as a whole; its own shares move its later
        // glyphs through their advances.
        record.xOffset += shift;
        for (GlyphEntry& glyph : record.glyphs)
        {
            // The counter runs out before the trailing spaces are reached, so they keep their
            // advance of 0.
            if (glyph.code == u' ' && remaining-- > 0)
            {
                glyph.advance += share;
                shift += share;
            }
        }
    }
}

void TextLayout::centerVertically(float fieldHeight)
{
    // Text 60 high with a descent of 4 moves down by (100 - 60 - 4) / 2 = 18 in a field 100 high;
    // text that is too tall moves up. The text bounds do not change, so a second call would add
    // the shift again.
    const float shift = (fieldHeight - m_textBounds.height() - m_lineDescent) / 2;
    for (TextRecord& record : m_records)
        record.yOffset += shift;
}

Rect TextLayout::getOccupiedBounds() const
{
    // Descenders and slanted letters reach beyond their boxes.
    constexpr float kOverhang = 0.3f;
    Rect bounds = {};
    for (const TextRecord& record : m_records)
    {
        const float overhang = record.isImage() ? 0.0f : kOverhang * record.textHeight;
        bounds.expandTo({record.xOffset - overhang, record.yOffset - record.textHeight});
        bounds.expandTo({record.xOffset + record.getWidth() + overhang, record.yOffset + overhang});
    }
    return bounds;
}

Rect TextLayout::getCharBoundaries(int index, float endHeight) const
{
    if (m_records.empty())
        return {};

    for (const TextRecord& record : m_records)
    {
        // The index counts glyphs through the records in turn. A negative one matches none and is
        // not reduced, so it ends like one past the last glyph, at the rectangle without width
        // after the last record.
        if (index >= 0 && index < std::ssize(record.glyphs))
        {
            const float left = record.xOffset + record.getWidth(index);
            return {left, left + record.glyphs[index].advance, record.yOffset - record.textHeight, record.yOffset};
        }
        if (index >= 0)
            index -= static_cast<int>(record.glyphs.size());
    }
    const TextRecord& last = m_records.back();
    const float end = last.xOffset + last.getWidth();
    return {end, end, last.yOffset - endHeight, last.yOffset};
}

}  // namespace swfplayer
