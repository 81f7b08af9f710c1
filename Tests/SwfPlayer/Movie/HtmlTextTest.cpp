/*
 * Parses HTML strings and compares the resulting runs, written out as one string, with the
 * expected text. The fixture hands its base style to both the parser and a receiver, which logs
 * what it is given in the order of the calls and marks a run where its style departs from that
 * base. A test may change the base before it parses, since the receiver is made anew for each
 * parse. Style sheets are optional and come in as a pointer that may be null.
 */
#include "swfplayer/text/HtmlText.h"
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/text/ASStyleSheet.h"

#include <cstdio>

namespace swfplayer
{
namespace
{

/// Writes each run as its text, then what differs from the base style: "[b]", "[i]", "[u]", "[s24]", "[#ff0000]" and
/// "[rtl]"; and each image as "<img src w h float padding>".
class RunLog : public HtmlReceiver
{
public:
    // Keeps a reference to the base style, not a copy, so the style must outlive the log.
    explicit RunLog(const TextStyle& base) : m_base(base) {}

    void appendText(const String& run, const TextStyle& style) override
    {
        text += run.c_str();
        const Font::Style& font = style.font->getStyle();
        text += font.bold ? "[b]" : "";
        text += font.italic ? "[i]" : "";
        text += style.underline ? "[u]" : "";
        // A size is written as its value, not as a difference: with a base of 20, size='+4' gives
        // [s24].
        text += style.size != m_base.size ? "[s" + std::to_string(style.size) + "]" : "";
        if (style.color != m_base.color)
        {
            char color[16];
            std::snprintf(color, sizeof color, "[#%02x%02x%02x]", style.color.r, style.color.g, style.color.b);
            text += color;
        }
        // This marks a direction other than the base's, so under a right-to-left base a
        // left-to-right run carries the mark.
        text += style.leftToRight != m_base.leftToRight ? "[rtl]" : "";
        text += "|";
    }

    void appendImage(const String&, const String& source, int width, int height, const TextStyle& style) override
    {
        text += "<img " + std::string(source.c_str()) + " " + std::to_string(width) + " " + std::to_string(height) +
                " " + std::to_string(static_cast<int>(style.floatMode)) + " " +
                std::to_string(static_cast<int>(style.paddingLeft)) + ">|";
    }

    std::string text;

private:
    const TextStyle& m_base;
};

class HtmlText : public ScriptTest
{
protected:
    HtmlText()
    {
        // The expected sizes rest on this 20: '50%' gives 10, and '-4' inside '+4' comes back to
        // 20 and so leaves no mark.
        base.font = new Font(player.get());
        base.size = 20;
        base.color = {0, 0, 0, 255};
    }

    std::string parse(std::string_view html, const ASStyleSheet* styleSheet = nullptr)
    {
        RunLog runs(base);
        parseHtmlText(html, base, styleSheet, runs);
        return runs.text;
    }

    TextStyle base;
};

TEST_F(HtmlText, HandsOverRunsInTheStylesOfTheirTags)
{
    const std::pair<const char*, const char*> kCases[] = {
        {"", ""},
        {"<p>One</p><p>Two</p>", "One|\n|Two|"},
        {"a<br>b<br/>c", "a|\n|b|\n|c|"},
        {"<b>x</br>y", "x[b]|y|"},  // a closing br pops a style
        {"<b>x<a href='h'>z</a>w</b>", "x[b]|z[b]|w|"},
        {"<B>x</B><i><u>y</u></i>", "x|y[i][u]|"},
        {"&amp;&lt;&gt;&nbsp;a&b&AMP;", "&<>\u00A0a&b&AMP;|"},
        {"<font color='#FF0000'>a</font><font color='16711680'>b</font><font color='#f00'>c</font>",
         "a[#ff0000]|b[#ff0000]|c[#000f00]|"},
        {"<font color='#'>a</font>", "a|"},
        {"<font size='+4'>a<font size='-4'>b</font></font><font size='50%'>c</font>", "a[s24]|b|c[s10]|"},
        {"<font size='0'>a</font><font size='15'>b</font>", "a|b[s15]|"},
        {"<font size=3 color=\"#FF0000\">a", "a|"},  // the size takes the colour's text, and no colour is left
        {"<img src=\"pic.png\" width=\"32\" height=\"16\" align=\"right\" style=\"padding-left: 4\">",
         "<img pic.png 32 16 2 4>|"},
        {"<span dir=\"RTL\">a</span>", "a[rtl]|"},
        {"ab<c", "ab|"},
        {"ab<", "ab|"},
        {"<>x", "x|"},
    };
    for (const auto& [html, runs] : kCases)
        EXPECT_EQ(parse(html), runs) << html;

    base.leftToRight = false;
    EXPECT_EQ(parse("<span dir=\"ltr\">a</span>b"), "a[rtl]|b|") << "ltr turns the switch's direction round";
}

TEST_F(HtmlText, ClassesComeFromTheStyleSheetAndYieldToTheTagsOwnAttributes)
{
    const Ptr<ASStyleSheet> sheet = new ASStyleSheet(player.get());
    sheet->parseCSS(".big { font-size: 30; color: #00FF00 } .heavy {\n\tfont-weight: bold\n}");
    // The line break between the paragraphs already has the style of the second one, hence its
    // [b].
    EXPECT_EQ(parse("<p class='big'>a</p><p class='heavy' dir='rtl'>b</p>", sheet.get()),
              "a[s30][#00ff00]|\n[b]|b[b]|");
    // 20 + 1 gives 21, where counting from the class would give 31.
    EXPECT_EQ(parse("<font class='big' color='#0000FF' size='+1'>a</font>", sheet.get()), "a[s21][#0000ff]|")
        << "a size counts from the enclosing style, not from the class";
    EXPECT_EQ(parse("<p class='big' dir='rtl'>a</p>"), "a[rtl]|") << "without a sheet the direction counts";
}

}  // namespace
}  // namespace swfplayer
