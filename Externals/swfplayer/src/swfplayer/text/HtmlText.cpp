/*
 * Splits HTML text into runs of plain text and images and hands them to a receiver, each with the
 * style in force at that point. HtmlParser keeps a stack of styles: an opening tag copies the
 * innermost one, changes the copy and pushes it, and a closing tag pops. A style sheet's class is
 * applied before the tag's own attributes, which can therefore override it. parseHtmlAttributes
 * takes a single tag apart and does not depend on the parser.
 */
#include "swfplayer/text/HtmlText.h"

#include "swfplayer/core/object/ASValue.h"
#include "swfplayer/text/ASStyleSheet.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

// Longer tags are cut to this length before their attributes are read; parse() still skips the tag
// as a whole.
constexpr size_t kMaxTagLength = 511;
constexpr size_t kNowhere = std::string_view::npos;

struct Entity
{
    std::string_view text;
    std::string_view replacement;
};

constexpr Entity kEntities[] = {{"&nbsp;", "\u00A0"}, {"&amp;", "&"}, {"&gt;", ">"}, {"&lt;", "<"}};

// Decodes in one pass. A replacement goes straight to the output and is not looked at again, so an
// escaped ampersand followed by "lt;" stays the literal text of an entity.
String decodeEntities(std::string_view text)
{
    String decoded;
    for (size_t start = 0; (start = text.find('&')) != kNowhere;)
    {
        decoded.append(text.substr(0, start));
        text.remove_prefix(start);
        const Entity* found =
            std::ranges::find_if(kEntities, [&](const Entity& e) { return text.starts_with(e.text); });
        // An ampersand that starts no known entity stands for itself. It takes up one character,
        // so the loop moves on, and "a & b" comes out unchanged.
        const Entity entity = found != std::end(kEntities) ? *found : Entity{"&", "&"};
        decoded.append(entity.replacement);
        text.remove_prefix(entity.text.size());
    }
    return decoded.append(text);
}

/// "50%", "+4" and "-4" count from the enclosing size. None for what is no size.
std::optional<int> parseFontSize(const String& value, int enclosing)
{
    const std::string_view text = value.view();
    if (text.find('%') != kNowhere)
    {
        // Leaves off the last character, the percent sign: "50%" within a size of 20 gives 10. The
        // product is worked out in double, where it cannot overflow an int.
        const int percent = parseLeadingInteger(String(text.substr(0, text.size() - 1)).c_str());
        return numberToInt(double(enclosing) * percent / 100);
    }
    if (text.starts_with('+') || text.starts_with('-'))
    {
        // Skips the sign and applies it below: within a size of 12, "+4" gives 16 and "-4" gives
        // 8.
        const double change = parseLeadingInteger(value.c_str() + 1);
        return numberToInt(text.front() == '+' ? enclosing + change : enclosing - change);
    }
    const int size = parseLeadingInteger(value.c_str());
    return size >= 1 ? std::optional(size) : std::nullopt;
}

// The base style lies at the bottom of m_styles and is never popped, so m_styles.back() is valid
// at any time, even with too many closing tags.
class HtmlParser
{
public:
    HtmlParser(const TextStyle& base, const ASStyleSheet* styleSheet, HtmlReceiver& receiver)
        : m_styles{base}, m_styleSheet(styleSheet), m_receiver(receiver)
    {
    }

    void parse(std::string_view html)
    {
        while (!html.empty())
        {
            const size_t open = html.find('<');
            // Without a further bracket, open is npos and substr takes all the rest. The search
            // for the closing bracket then fails as well and ends the loop. A tag that is never
            // closed ends it too, and what follows is dropped.
            if (open != 0)
                m_receiver.appendText(decodeEntities(html.substr(0, open)), m_styles.back());
            const size_t close = html.find('>', open);
            if (close == kNowhere)
                return;

            const std::string_view tag = html.substr(open + 1, close - open - 1);
            if (!tag.starts_with('/'))
                openTag(tag.substr(0, kMaxTagLength));
            else if (m_styles.size() > 1)
                m_styles.pop_back();
            html.remove_prefix(close + 1);
        }
    }

private:
    const String* find(const char* name) const { return m_attributes.getNoCase(name); }
    const String& get(const char* name) const { return find(name) ? *find(name) : String::emptyString(); }

    void openTag(std::string_view tag)
    {
        m_attributes.clear();
        // The result is not needed: if a value lacks its quote, the name and the attributes before
        // it are stored already and still count.
        parseHtmlAttributes(m_attributes, tag);
        TextStyle style = m_styles.back();
        applyClassOrDirection(style);

        const String& name = get("name");
        if (name == "img")
            appendImage(style);
        else if (name == "br")
            m_receiver.appendText("\n", m_styles.back());
        else if (applyStyleTag(name, style))
            m_styles.push_back(std::move(style));
    }

    void applyClassOrDirection(TextStyle& style) const
    {
        // With a style sheet at hand, a class rules out "dir", even if the sheet does not know the
        // class.
        if (const String* className = m_styleSheet ? find("class") : nullptr)
        {
            if (const PropertyTable* properties = m_styleSheet->findStyle(*className))
                applyCssProperties(style, *properties);
        }
        else if (const String* direction = find("dir"))
        {
            style.setDirection(*direction);
        }
    }

    /// False for a tag that opens no style.
    bool applyStyleTag(const String& name, TextStyle& style)
    {
        if (name == "p")
            beginParagraph(style);
        else if (name == "font")
            applyFontTag(style);
        else if (name == "b")
            style.editFont().bold = true;
        else if (name == "i")
            style.editFont().italic = true;
        else if (name == "u")
            style.underline = true;
        else
            return name == "span";
        return true;
    }

    void beginParagraph(const TextStyle& style)
    {
        // The break goes before each paragraph but the first, so two paragraphs A and B give
        // "A\nB", with none at either end.
        if (std::exchange(m_hasParagraph, true))
            m_receiver.appendText("\n", style);
    }

    void applyFontTag(TextStyle& style) const
    {
        if (const String* face = find("face"))
            style.editFont().name = *face;
        if (const String& color = get("color"); !color.empty())
            style.color = color.view().front() == '#' ? parseHexColor(color.view())
                                                      : toOpaqueColor(parseLeadingInteger(color.c_str()));
        // A relative size counts from the enclosing style, not from what a class has just set:
        // with 12 outside and 20 from the class, "+4" gives 16. A value that is no size keeps the
        // 20.
        style.size = parseFontSize(get("size"), m_styles.back().size).value_or(style.size);
    }

    // The style serves this image only and is not pushed, so an image needs no closing tag.
    void appendImage(TextStyle& style) const
    {
        applyCssProperties(style, parseCSSDeclarations(get("style").view()));
        style.setFloatMode(get("align"));
        m_receiver.appendImage(get("id"), get("src"), parseLeadingInteger(get("width").c_str()),
                               parseLeadingInteger(get("height").c_str()), style);
    }

    std::vector<TextStyle> m_styles;  ///< innermost last
    const ASStyleSheet* m_styleSheet = nullptr;
    HtmlReceiver& m_receiver;
    PropertyTable m_attributes;  ///< of the tag at hand
    bool m_hasParagraph = false;
};

}  // namespace

void parseHtmlText(std::string_view html, const TextStyle& base, const ASStyleSheet* styleSheet, HtmlReceiver& receiver)
{
    HtmlParser(base, styleSheet, receiver).parse(html);
}

bool parseHtmlAttributes(PropertyTable& attributes, std::string_view tag)
{
    if (tag.starts_with('/'))
        return false;
    const size_t space = tag.find(' ');
    // The name ends at the first space or, if there is none, at a slash, so "br/" and "br /" both
    // give "br".
    attributes.setNoCase("name", String(tag.substr(0, space != kNowhere ? space : tag.find('/'))));

    for (size_t equals = tag.find('='); equals != kNowhere;)
    {
        const size_t open = tag.find_first_of("\"'", equals);
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind.
        const size_t close = open != kNowhere ? tag.find(tag[open], open + 1) : kNowhere;
        if (close == kNowhere)
            return false;
        const size_t start = tag.rfind(' ', equals) + 1;
        attributes.setNoCase(String(tag.substr(start, equals - start)), String(tag.substr(open + 1, close - open - 1)));
        // Going on from the closing quote keeps an equals sign inside a value, as in a link with a
        // query, from being taken for another attribute.
        equals = tag.find('=', close);
    }
    return true;
}

}  // namespace swfplayer
