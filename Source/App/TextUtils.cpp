/*
 * Builds short texts by plain string work, with no state shared between the functions. A
 * placeholder is swapped, a picture tag is joined together, or a printf-style format is filled.
 * The last inserts its arguments as ready text, so a conversion letter never decides how an
 * argument is read.
 */
#include "App/TextUtils.h"

#include <charconv>

bool ReplaceFirst(std::string& text, std::string_view placeholder, std::string_view replacement)
{
    const size_t position = text.find(placeholder);
    if (position == std::string::npos)
        return false;
    text.replace(position, placeholder.size(), replacement);
    return true;
}

std::string MakeImageTag(const std::string& source, const std::string& attributes)
{
    return "<img src='" + source + "' " + attributes + " />";
}

std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    constexpr std::string_view kModifiers = "0123456789$.+-#lh";
    constexpr std::string_view kConversions = "cdfisu";

    std::string text;
    size_t number = 1;
    for (;;)
    {
        const size_t percent = format.find('%');
        // Skips digits, flags and length letters to reach the conversion: in "%2$s" it stops at
        // `s`. A format that ends before such a letter is copied unchanged.
        const size_t letter = percent == format.npos ? percent : format.find_first_not_of(kModifiers, percent + 1);
        if (letter == format.npos)
            return text.append(format);

        text += format.substr(0, percent);
        if (format[letter] == '%')
        {
            text += '%';
        }
        else if (kConversions.find(format[letter]) == kConversions.npos)
        {
            text += format.substr(percent, letter + 1 - percent);
        }
        else
        {
            // A plain conversion continues after a numbered one: "%2$s %s" takes arguments 2 and
            // 3.
            if (const size_t dollar = format.find('$', percent); dollar < letter)
                std::from_chars(&format[percent + 1], &format[dollar], number);
            if (number >= 1 && number <= arguments.size())
                text += arguments.begin()[number - 1];
            ++number;
        }
        format.remove_prefix(letter + 1);
    }
}
