#include "swfplayer/text/WritingSystems.h"

#include <algorithm>
#include <array>

namespace swfplayer
{
namespace
{

constexpr char16_t kFirstLetter = 0x0621;
constexpr char16_t kLastLetter = 0x064A;
constexpr char16_t kTatweel = 0x0640;  ///< a bare stroke, which joins on both sides
constexpr char16_t kFirstPresentationForm = 0xFE00;
constexpr char16_t kFirstLetterForm = 0xFE80;

/// How Unicode orders the forms of one letter. A letter that never joins the next has only the first two.
enum Form
{
    Isolated,
    Final,
    Initial,
    Medial
};

struct Letter
{
    char16_t isolated = 0;
    int formCount = 0;
};

/// The forms follow each other in the order of their letters.
constexpr auto kLetters = [] {
    constexpr std::string_view kFormCounts = "122224242444442222444444440000004444444224";
    std::array<Letter, kLastLetter - kFirstLetter + 1> letters;
    static_assert(kFormCounts.size() == letters.size());
    char16_t next = kFirstLetterForm;
    for (size_t i = 0; i < letters.size(); ++i)
    {
        letters[i] = {next, kFormCounts[i] - '0'};
        next += letters[i].formCount;
    }
    return letters;
}();

bool isLetter(char16_t code)
{
    return code >= kFirstLetter && code <= kLastLetter;
}

bool isArabic(char16_t code)
{
    return isLetter(code) || code >= kFirstPresentationForm;
}

/// Of a letter in any of its forms; without forms for other characters.
Letter findLetter(char16_t code)
{
    if (isLetter(code))
        return kLetters[code - kFirstLetter];
    for (const Letter& letter : kLetters)
        if (code >= letter.isolated && code < letter.isolated + letter.formCount)
            return letter;
    return {};
}

bool hasForm(char16_t code, Form form)
{
    return code == kTatweel || findLetter(code).formCount > form;
}

bool keepsItsPlace(const std::u16string& text, size_t index)
{
    const char16_t code = text[index];
    return code == u'\n' || code == u'\r' || code == u'(' || code == u')' || isArabic(code) ||
           (code == u':' && index > 0 && isArabic(text[index - 1]));
}

}  // namespace

void shapeArabic(std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const Letter letter = findLetter(text[i]);
        if (letter.formCount == 0)
            continue;
        const bool joinsPrevious = letter.formCount > Final && i > 0 && hasForm(text[i - 1], Initial);
        const bool joinsNext = letter.formCount > Initial && hasForm(text[i + 1], Final);
        const Form form = joinsNext ? (joinsPrevious ? Medial : Initial) : (joinsPrevious ? Final : Isolated);
        text[i] = static_cast<char16_t>(letter.isolated + int(form));
    }
}

void reorderForMirroring(std::u16string& text)
{
    size_t runStart = 0;
    for (size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && !keepsItsPlace(text, i))
            continue;
        std::reverse(text.begin() + runStart, text.begin() + i);
        runStart = i + 1;
    }
    for (char16_t& code : text)
        code = code == u'(' ? u')' : code == u')' ? u'(' : code;
}

}  // namespace swfplayer
