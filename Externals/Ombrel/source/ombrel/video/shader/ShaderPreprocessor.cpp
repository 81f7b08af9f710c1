/*
 * Scans shader text for a macro keyword and turns each use into a "#define" that renames the
 * uniform. The scan matches the keyword letter by letter and hands the position behind it to a
 * CMacroParser, which reads the name and the property list and then yields the end position and
 * the replacement text. The results are collected as chunks in source order, and applyChunks
 * splices them into a copy of the same source. The parser holds only views into the source, so
 * that text has to stay alive while it works.
 */
#include "ombrel/video/shader/ShaderPreprocessor.h"

#include "ombrel/Log.h"

#include <algorithm>
#include <array>

namespace ombrel::video
{
namespace
{
constexpr std::string_view kKeyword = "OMBREL_UNIFORM_PROPERTIES";
constexpr const char* kEndOfFile = "unexpected end-of-file when parsing macro arguments";
constexpr const char* kUnexpectedCharacter = "missing '(' after macro identifier";

struct SProperty
{
    std::string_view key;
    std::string_view tag;  ///< precedes the value in the uniform's long name
    bool isInteger;
};

/// In the order in which they are encoded.
constexpr std::array<SProperty, 4> kProperties{
    {{"semantic", "_sem", false}, {"texcoord", "_tc", false}, {"id", "_id", true}, {"instancing", "_inst", true}}};

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool isLetter(char c)
{
    return isUpper(c) || (c >= 'a' && c <= 'z');
}

constexpr bool isIdentifierPart(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

constexpr bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is false in every case, so that a caller can log and give up in one return statement.
bool fail(const char* message)
{
    log(message, ELL_ERROR);
    return false;
}

/// Parses what follows the keyword of one macro.
class CMacroParser
{
public:
    CMacroParser(std::string_view source, size_t position) : m_source(source), m_position(position) {}

    // The steps share m_position and the chain stops at the first that fails, so getPosition and
    // getDefine describe a whole macro only after a true result.
    bool parse() { return expect('(') && parseName() && expect(',') && parseProperties() && skipPastClosing(); }

    size_t getPosition() const { return m_position; }

    // For "(tex, (id = 3, semantic = diffuse))" the text is "#define tex
    // tex_ombrelprops_semdiffuse_id3": properties follow the order of kProperties, not that of the
    // source, and absent ones are left out.
    std::string getDefine() const
    {
        std::string text = "#define ";
        text.append(m_name).append(" ").append(m_name).append(kUniformPropertiesMarker);
        for (size_t i = 0; i < kProperties.size(); ++i)
            if (!m_values[i].empty())
                text.append(kProperties[i].tag).append(m_values[i]);
        return text;
    }

private:
    char peek() const { return m_position < m_source.size() ? m_source[m_position] : '\0'; }

    // The predicate must reject the null character, which peek repeats at the end of the source;
    // otherwise the loop would not stop.
    std::string_view takeWhile(bool (*accepts)(char))
    {
        const size_t start = m_position;
        while (accepts(peek()))
            ++m_position;
        return m_source.substr(start, m_position - start);
    }

    /// Consumes white space and `wanted`. A closing parenthesis in its place fails without a message.
    bool expect(char wanted)
    {
        takeWhile(isSpace);
        if (peek() == wanted)
        {
            ++m_position;
            return true;
        }
        return peek() != ')' && fail(peek() == '\0' ? kEndOfFile : kUnexpectedCharacter);
    }

    /// As `expect`, where a property has to follow.
    bool expectBeforeProperty(char wanted)
    {
        takeWhile(isSpace);
        if (peek() != ')')
            return expect(wanted);
        fail("missing argument");
        return fail("invalid keyword");
    }

    bool parseIdentifier(std::string_view& out)
    {
        if (!isLetter(peek()) && peek() != '_')
            return fail("invalid identifier");
        out = takeWhile(isIdentifierPart);
        return true;
    }

    // The first digit must not be zero: "10" passes, "0" and "07" fail. The digits stay text, so
    // no number can overflow here.
    bool parseInteger(std::string_view& out)
    {
        if (!isDigit(peek()) || peek() == '0')
            return fail("integer parsing error");
        out = takeWhile(isDigit);
        return true;
    }

    bool parseName()
    {
        takeWhile(isSpace);
        return parseIdentifier(m_name);
    }

    bool parseProperty()
    {
        takeWhile(isSpace);
        const auto property = std::ranges::find(kProperties, takeWhile(isLetter), &SProperty::key);
        if (property == kProperties.end())
            return fail("invalid keyword");
        if (!expect('='))
            return false;

        takeWhile(isSpace);
        if (peek() == '\0')
            return fail(kEndOfFile);
        // A key that is given twice keeps its last value, since both write to the same element.
        std::string_view& value = m_values[property - kProperties.begin()];
        return property->isInteger ? parseInteger(value) : parseIdentifier(value);
    }

    bool parseProperties()
    {
        // The list opens with '(' and goes on with ',', so one loop reads both. An empty list
        // fails, because parseProperty finds no key.
        for (char separator = '('; expectBeforeProperty(separator) && parseProperty(); separator = ',')
        {
            if (peek() == ')')
            {
                ++m_position;
                return true;
            }
        }
        return false;
    }

    bool skipPastClosing()
    {
        takeWhile([](char c) { return c != ')' && c != '\0'; });
        if (peek() != ')')
            return fail("missing closing ')'");
        ++m_position;
        return true;
    }

    std::string_view m_source;
    size_t m_position = 0;
    std::string_view m_name;
    std::array<std::string_view, kProperties.size()> m_values;
};
}  // namespace

bool preprocessShaderSource(std::string_view source, std::vector<SShaderSourceChunk>& chunks)
{
    chunks.clear();

    size_t matched = 0;
    // Runs one step past the end, with a null character there, so that a keyword at the very end
    // still reaches the parser and is reported as cut off.
    for (size_t position = 0; position <= source.size(); ++position)
    {
        const char c = position < source.size() ? source[position] : '\0';
        if (matched < kKeyword.size())
        {
            matched = c == kKeyword[matched] ? matched + 1 : 0;
            continue;
        }

        matched = 0;
        // The keyword was only the start of a longer identifier.
        if (isUpper(c) || isDigit(c) || c == '_')
            continue;

        CMacroParser parser(source, position);
        if (!parser.parse())
            return false;
        // The position is that of the first character after the 25 letters of the keyword: 35 for
        // a macro that starts at 10.
        chunks.push_back({position - kKeyword.size(), parser.getPosition(), parser.getDefine()});
        position = parser.getPosition();
    }
    return true;
}

std::string applyChunks(std::string_view source, std::span<const SShaderSourceChunk> chunks)
{
    std::string result;
    size_t resume = 0;
    for (const SShaderSourceChunk& chunk : chunks)
    {
        // Chunks must be in ascending order and must not overlap, or the length of the copied
        // stretch would wrap around.
        result.append(source.substr(resume, chunk.begin - resume)).append(chunk.replacement);
        resume = chunk.end;
    }
    return result.append(source.substr(resume));
}
}  // namespace ombrel::video
