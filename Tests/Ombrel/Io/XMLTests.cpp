/*
 * Checks the XML reader and writer on short documents held in memory. The reader tests flatten a
 * document into one string of nodes, so each case is a plain comparison that also shows where
 * reading stopped. Others cover byte order marks, number conversion and the exact characters the
 * writer produces.
 */
#include "IoTestHelpers.h"
#include "host/Log.h"
#include "ombrel/io/CXMLReaderImpl.h"
#include "ombrel/io/CXMLWriter.h"

#include <gtest/gtest.h>

namespace ombrel::io
{
namespace
{

using namespace std::string_view_literals;

/// Each node as its type's number, its name and its attributes; "!" at the end for a damaged document.
std::string describe(std::string_view document)
{
    CXMLReaderImpl<char> reader(*fileOver(document, "doc.xml"));
    std::string nodes;
    while (reader.read())
    {
        nodes += std::to_string(reader.getNodeType()) + reader.getNodeName();
        for (int i = 0; reader.getNodeType() == EXNT_ELEMENT && i < reader.getAttributeCount(); ++i)
            nodes += std::string(" ") + reader.getAttributeName(i) + '=' + reader.getAttributeValue(i);
        nodes += '|';
    }
    return nodes + (reader.hasError() ? "!" : "");
}

TEST(XMLReader, ReportsEachKindOfNode)
{
    const host::LogCapture log;
    // An empty element gives a start and an end node. Entities are decoded once, so "&amp;lt;"
    // gives "&lt;", and unknown ones stay as they are. Two blanks between tags are dropped but
    // three are kept. Damage still reports the nodes before it, then "!".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"<?xml version=\"1.0\"?>\r<a/>tail", "6|1a|2a|"},
        {"<a x = '1\"' y=\"&apos;&#10;\" />", "1a x=1\" y='\n|2a|"},
        {"<a>&lt;b&gt;x&nbsp;&amp;lt;&</a >", "1a|3<b>x&nbsp;&lt;&|2a |"},
        {"<a>  <b/>   </a>", "1a|1b|2b|3   |2a|"},
        {"<![CDATA[a<b&lt;]]><!-- <x> --><!>", "5a<b&lt;|4 <x> |4|"},
        {"<a x='1' y='2", "1a x=1|!"},
        {"<![CDATA[open", "5|!"},
        {"<a><b></a></b>", "1a|1b|2a|2b|!"},
    };
    for (const auto& [document, expected] : cases)
        EXPECT_EQ(describe(document), expected) << document;
}

TEST(XMLReader, NamesTheFileWhenCutShortAnywhere)
{
    constexpr std::string_view kDocument = "<a x=\"1\"><!-- c --><b y='2'/><![CDATA[d]]><?pi?>text</a>";
    // Starts at 1 because an empty document isn't an error.
    for (size_t size = 1; size < kDocument.size(); ++size)
    {
        const host::LogCapture log;
        EXPECT_TRUE(describe(kDocument.substr(0, size)).ends_with('!')) << size;
        EXPECT_TRUE(log.Contains("doc.xml"));
    }
}

TEST(XMLReader, FollowsTheByteOrderMark)
{
    const struct
    {
        std::string_view bytes;
        E_TEXT_FORMAT format;
        const wchar_t* name;
    } cases[] = {
        {"<\xE9/>"sv, ETF_8_BIT, L"\u00E9"},
        {"\xFE\xFF\0<\x80\x61\0/\0>"sv, ETF_UTF16_BE, L"\u8061"},
        {"\xFF\xFE<\0\x61\x80/\0>\0"sv, ETF_UTF16_LE, L"\u8061"},
        {"\0\0\xFE\xFF\0\0\0<\0\x01\x80\x61\0\0\0/\0\0\0>"sv, ETF_UTF32_BE, L"\U00018061"},
        {"\xFF\xFE\0\0<\0\0\0\x61\x80\x01\0/\0\0\0>\0\0\0"sv, ETF_UTF32_LE, L"\U00018061"},
    };
    for (const auto& c : cases)
    {
        const auto wide = createXMLReaderWide(fileOver(c.bytes).get());
        const auto narrow = createXMLReaderChar(fileOver(c.bytes).get());
        ASSERT_TRUE(wide->readNextElement() && narrow->readNextElement()) << c.format;
        EXPECT_EQ(wide->getSourceFormat(), c.format);
        EXPECT_STREQ(wide->getNodeName(), c.name);
        // The narrow reader keeps the low byte of each character: U+8061 becomes 0x61, the letter
        // a.
        EXPECT_EQ(narrow->getNodeName(), std::string(1, static_cast<char>(c.name[0])));
    }
}

TEST(XMLReader, ConvertsAttributesToNumbers)
{
    CXMLReaderImpl<wchar_t> reader(*fileOver("<a x='-3.9' huge='1e30'/>"));
    reader.read();
    EXPECT_EQ(reader.getAttributeValueAsFloat(0), -3.9f);
    // Conversion cuts off the fraction, and the next value, too large for an int, stops at the
    // maximum. An absent name gives 0, an index past the end null.
    EXPECT_EQ(reader.getAttributeValueAsInt(L"x"), -3);
    EXPECT_EQ(reader.getAttributeValueAsInt(L"huge"), INT32_MAX);
    EXPECT_EQ(reader.getAttributeValueAsInt(L"absent"), 0);
    EXPECT_EQ(reader.getAttributeValue(2), nullptr);
}

TEST(XMLWriter, IndentsAndEscapes)
{
    const auto file = makeCounted<CRecordingFile>();
    CXMLWriter writer(file);
    writer.writeHeader();
    // An attribute whose value is null is left out. Inside the double quotes the apostrophe stays
    // plain, while the quote and ampersand are escaped.
    writer.writeElement(L"a", false, {{L"x", L"'\"&"}, {L"skipped", nullptr}});
    writer.writeElement(L"b", false);
    writer.writeText(L"1<2\n");
    writer.writeClosingTag(L"b");
    writer.writeElement(L"c", false);
    writer.writeElement(L"d", true);
    writer.writeClosingTag(L"c");
    writer.writeComment(L"end");
    writer.writeClosingTag(L"a");

    constexpr std::u32string_view kExpected =
        U"\uFEFF<?xml version=\"1.0\"?>\r<a x=\"'&quot;&amp;\">\t<b>1&lt;2&#10;</b>\t<c>\t\t<d />\t</c><!--end--></a>";
    // Output is UTF-32 in the machine's byte order, so four bytes are compared per character,
    // starting with the byte order mark.
    EXPECT_EQ(file->bytes, std::string(reinterpret_cast<const char*>(kExpected.data()), kExpected.size() * 4));
    EXPECT_FALSE(writer.hasError());
}

}  // namespace
}  // namespace ombrel::io
