/*
 * Pulls XML nodes one at a time from a file that is read and converted whole on construction. Each
 * read() parses from the front of m_rest, a shrinking view of m_text, and sets the node type, name
 * and attributes for the accessors. The names of open elements are stacked to check closing tags
 * and to notice a document that ends early. Damage is recorded and logged once, and parsing goes
 * on as far as the text allows. Open names and raw attribute values are views too, so m_text must
 * not change after construction.
 */
#include "ombrel/io/CXMLReaderImpl.h"

#include "ombrel/Log.h"
#include "ombrel/core/Math.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/io/XMLEntities.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ombrel::io
{
namespace
{

using namespace std::string_view_literals;

constexpr std::string_view kWhitespace = " \t\n\r";
/// Blank text between tags is a node only from this length on.
constexpr size_t kShortestBlankText = 3;
constexpr char kCutOff[] = "the document is cut off";

struct SEncoding
{
    E_TEXT_FORMAT format = ETF_8_BIT;
    std::string_view mark;
    size_t unitSize = 1;
    bool bigEndian = false;
};

/// In the order of trying: the little-endian UTF-32 mark begins with that of UTF-16.
constexpr SEncoding kEncodings[] = {
    {ETF_UTF32_LE, "\xFF\xFE\0\0"sv, 4, false},
    {ETF_UTF32_BE, "\0\0\xFE\xFF"sv, 4, true},
    {ETF_UTF16_LE, "\xFF\xFE"sv, 2, false},
    {ETF_UTF16_BE, "\xFE\xFF"sv, 2, true},
    {ETF_8_BIT, ""sv, 1, false},
};

const SEncoding& detectEncoding(std::string_view bytes)
{
    // The last entry's empty mark matches any input, so the search cannot run off the table and
    // the result may be dereferenced.
    return *std::find_if(std::begin(kEncodings), std::end(kEncodings),
                         [bytes](const SEncoding& encoding) { return bytes.starts_with(encoding.mark); });
}

/// One character for each code unit, up to the first zero.
template <class Char>
std::basic_string<Char> copyUnits(std::string_view bytes, const SEncoding& encoding)
{
    std::basic_string<Char> text;
    text.reserve(bytes.size() / encoding.unitSize);
    // Starts after the mark; an incomplete unit at the end is dropped.
    for (size_t at = encoding.mark.size(); at + encoding.unitSize <= bytes.size(); at += encoding.unitSize)
    {
        uint32_t unit = 0;
        // Takes the most significant byte first in either order. The little-endian bytes 41 00 are
        // read as 00, then 41, which gives 0x0041.
        for (size_t i = 0; i < encoding.unitSize; ++i)
            unit = unit << 8 | static_cast<uint8_t>(bytes[at + (encoding.bigEndian ? i : encoding.unitSize - 1 - i)]);
        if (unit == 0)
            break;
        text += static_cast<Char>(unit);
    }
    return text;
}

template <class Char>
bool isWhitespace(Char c)
{
    return std::find(kWhitespace.begin(), kWhitespace.end(), c) != kWhitespace.end();
}

}  // namespace

template <class Char>
CXMLReaderImpl<Char>::CXMLReaderImpl(IReadFile& file) : m_fileName(file.getFileName())
{
    const auto contents = file.readRemaining();
    if (!contents)
    {
        reportFault("it cannot be read");
        return;
    }

    const std::string_view bytes(reinterpret_cast<const char*>(contents->data()), contents->size());
    const SEncoding& encoding = detectEncoding(bytes);
    m_sourceFormat = encoding.format;
    m_text = copyUnits<Char>(bytes, encoding);
    // From here on every take shortens this view, while the text beneath stays put.
    m_rest = m_text;
}

template <class Char>
bool CXMLReaderImpl<Char>::read()
{
    // A self-closing tag such as <a/> yields two nodes: the element, then on the next call an end
    // node made up here, with the name left from the first.
    if (m_isEmptyElement)
    {
        closeElement();
        return true;
    }
    if (parseNode())
        return true;
    // The text ran out while elements were still open.
    if (!m_openElements.empty())
        reportFault(kCutOff);
    return false;
}

template <class Char>
bool CXMLReaderImpl<Char>::readNextElement()
{
    while (read())
        if (m_nodeType == EXNT_ELEMENT)
            return true;
    return false;
}

template <class Char>
bool CXMLReaderImpl<Char>::parseNode()
{
    const View text = takeUntil("<");
    // No further tag follows, so any text after the last one is dropped and reading ends.
    if (m_rest.empty())
        return false;
    // Two blank characters between tags are skipped, three become a text node, and text with any
    // other character is a node at any length.
    if (text.size() >= kShortestBlankText || !std::all_of(text.begin(), text.end(), isWhitespace<Char>))
    {
        m_nodeType = EXNT_TEXT;
        m_nodeName = decodeXMLEntities(text);
        // The '<' is left in place, so the next call finds empty text before it and goes on to the
        // tag.
        return true;
    }

    take(1);
    if (m_rest.starts_with('?'))
    {
        m_nodeType = EXNT_UNKNOWN;
        takeThrough('>');
    }
    else if (m_rest.starts_with('/'))
        parseClosingTag();
    else if (!m_rest.starts_with('!'))
        parseOpeningTag();
    else if (m_rest.substr(1).starts_with('['))
        parseCData();
    else
        parseComment();
    return true;
}

template <class Char>
void CXMLReaderImpl<Char>::parseOpeningTag()
{
    m_nodeType = EXNT_ELEMENT;
    // Attributes last until the next opening tag or element end, so they can still be read on a
    // text node in between.
    m_attributes.clear();
    View name = takeUntil(" \t\n\r>");
    // In <br/> the name runs up to '>' and comes out as "br/", so the slash is taken off here. In
    // <br /> the loop below finds it instead.
    m_isEmptyElement = name.ends_with('/');
    if (m_isEmptyElement)
        name.remove_suffix(1);
    m_nodeName = name;

    while (!m_rest.empty() && m_rest.front() != '>')
    {
        if (m_rest.front() == '/')
        {
            m_isEmptyElement = true;
            take(1);
            break;
        }
        if (isWhitespace(m_rest.front()))
            take(1);
        else
            parseAttribute();
    }
    // Consumes the '>' that ended the loop, or the one after the slash.
    if (take(1).empty())
        reportFault(kCutOff);
    // A self-closing element is not stacked, because its end node comes from read() without
    // passing through parseClosingTag.
    if (!m_isEmptyElement)
        m_openElements.push_back(name);
}

template <class Char>
void CXMLReaderImpl<Char>::parseAttribute()
{
    // The name ends at '=' or a blank, and whatever lies before the first quote is skipped.
    const View name = takeUntil(" \t\n\r=");
    takeUntil("\"'");
    const View quote = take(1);
    // The value ends at the same kind of quote that opened it, so "it's" keeps its apostrophe.
    // Without a closing quote this takes all the remaining text.
    const View value = take(m_rest.find(quote));
    // An attribute without its closing quote is dropped. The text is then used up, which ends the
    // caller's loop and has it report the cut.
    if (!take(1).empty())
        m_attributes.push_back({String(name), decodeXMLEntities(value), value});
}

template <class Char>
void CXMLReaderImpl<Char>::parseClosingTag()
{
    take(1);
    View name = takeThrough('>');
    m_nodeName = name;
    closeElement();

    // Blanks before the '>' are allowed, so </a > matches <a>.
    while (!name.empty() && isWhitespace(name.back()))
        name.remove_suffix(1);
    if (m_openElements.empty() || m_openElements.back() != name)
        reportFault("a closing tag does not match its opening tag");
    // Popped even after a mismatch, so that one wrong name does not stop the depth from going
    // down.
    if (!m_openElements.empty())
        m_openElements.pop_back();
}

template <class Char>
void CXMLReaderImpl<Char>::closeElement()
{
    m_nodeType = EXNT_ELEMENT_END;
    // Without this reset read() would return the same end node for ever.
    m_isEmptyElement = false;
    m_attributes.clear();
}

template <class Char>
void CXMLReaderImpl<Char>::parseComment()
{
    constexpr size_t kDashes = "--"sv.size();

    take(1);
    size_t length = 0;
    // Depth starts at 1 for the '<' already taken, so tags inside a comment are skipped in pairs.
    // In <!-- <b> --> the '>' of <b> brings it from 2 to 1, and the last one to 0.
    for (int depth = 1; length < m_rest.size(); ++length)
    {
        depth += (m_rest[length] == '<') - (m_rest[length] == '>');
        if (depth == 0)
            break;
    }

    View body = take(length);
    // For <!--x--> the body is "--x--"; two characters go from each end and "x" is left. The limit
    // covers a body shorter than that, as in <!>.
    body.remove_prefix(std::min(kDashes, body.size()));
    if (take(1).empty())
        reportFault(kCutOff);
    else
        body.remove_suffix(std::min(kDashes, body.size()));
    m_nodeType = EXNT_COMMENT;
    m_nodeName = body;
}

template <class Char>
void CXMLReaderImpl<Char>::parseCData()
{
    // Spelled out by character because a string literal would fit just one of the two character
    // types. The final zero lets View find its length.
    constexpr Char kCloser[] = {']', ']', '>', 0};

    // Skips eight characters by count; the caller has checked only the first two.
    take("![CDATA["sv.size());
    m_nodeType = EXNT_CDATA;
    // The contents are taken as they stand, without decoding entities. With no closer, find
    // returns npos and the rest of the text is taken, to be discarded below.
    m_nodeName = take(m_rest.find(kCloser));
    if (take(View(kCloser).size()).empty())
    {
        m_nodeName.clear();
        reportFault(kCutOff);
    }
}

/// Consumes `count` characters, or what is left.
template <class Char>
auto CXMLReaderImpl<Char>::take(size_t count) -> View
{
    // substr limits the count to what is left, so npos means everything, and an empty result tells
    // the callers that the text has run out.
    const View taken = m_rest.substr(0, count);
    m_rest.remove_prefix(taken.size());
    return taken;
}

template <class Char>
auto CXMLReaderImpl<Char>::takeUntil(std::string_view anyOf) -> View
{
    const auto stop = std::find_first_of(m_rest.begin(), m_rest.end(), anyOf.begin(), anyOf.end());
    // When none of the characters occurs, this consumes all the remaining text.
    return take(static_cast<size_t>(stop - m_rest.begin()));
}

/// Consumes the terminator too, and returns what lay before it.
template <class Char>
auto CXMLReaderImpl<Char>::takeThrough(char terminator) -> View
{
    const View taken = takeUntil({&terminator, 1});
    if (take(1).empty())
        reportFault(kCutOff);
    return taken;
}

template <class Char>
void CXMLReaderImpl<Char>::reportFault(const char* reason)
{
    // The flag stays set, so only the first fault reaches the log; later ones are usually its
    // consequences.
    if (!std::exchange(m_hasError, true))
        logf(ELL_ERROR, "Damaged XML file %s: %s", m_fileName.c_str(), reason);
}

template <class Char>
int CXMLReaderImpl<Char>::findAttribute(View name) const
{
    // Compares case exactly, and the first of several attributes with one name wins.
    const auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                                    [name](const SAttribute& attribute) { return attribute.name == name; });
    return found == m_attributes.end() ? -1 : static_cast<int>(found - m_attributes.begin());
}

template <class Char>
const Char* CXMLReaderImpl<Char>::getAttributeName(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_attributes[index].name.c_str() : nullptr;
}

template <class Char>
const Char* CXMLReaderImpl<Char>::getAttributeValue(int index) const
{
    return index >= 0 && index < getAttributeCount() ? m_attributes[index].value.c_str() : nullptr;
}

template <class Char>
const Char* CXMLReaderImpl<Char>::getAttributeValueOrEmpty(View name) const
{
    static constexpr Char kEmpty[] = {0};
    const Char* value = getAttributeValue(name);
    // Turns a missing attribute into an empty string, for callers that need not tell the two
    // apart.
    return value ? value : kEmpty;
}

template <class Char>
auto CXMLReaderImpl<Char>::getRawAttributeValue(View name) const -> View
{
    const int index = findAttribute(name);
    // A missing attribute and an empty one both give an empty view. The view points into the
    // document text, before entities are decoded.
    return index < 0 ? View() : m_attributes[index].rawValue;
}

template <class Char>
float CXMLReaderImpl<Char>::getAttributeValueAsFloat(int index) const
{
    // Serves as the range check, so that a bad index gives 0 and is not used below.
    if (!getAttributeValue(index))
        return 0.0f;
    const String& value = m_attributes[index].value;
    // strtod needs plain chars, hence the copy. It stops at the first character that does not fit:
    // "1.5m" gives 1.5, and text without a leading number gives 0.
    return static_cast<float>(std::strtod(std::string(value.begin(), value.end()).c_str(), nullptr));
}

template <class Char>
int CXMLReaderImpl<Char>::getAttributeValueAsInt(int index) const
{
    // Going through float accepts fractions and exponents, but whole numbers are exact only up to
    // 16777216.
    return core::truncateToInt(getAttributeValueAsFloat(index));
}

// The member definitions live here, so other character types would not link without a line of
// their own.
template class CXMLReaderImpl<char>;
template class CXMLReaderImpl<wchar_t>;

boost::intrusive_ptr<CXMLReaderImpl<char>> createXMLReaderChar(IReadFile* file)
{
    // Null goes in and null comes out, which lets callers pass the result of a failed open
    // straight on.
    return file ? makeCounted<CXMLReaderImpl<char>>(*file) : nullptr;
}

boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> createXMLReaderWide(IReadFile* file)
{
    return file ? makeCounted<CXMLReaderImpl<wchar_t>>(*file) : nullptr;
}

}  // namespace ombrel::io
