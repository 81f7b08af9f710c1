/*
 * Loads a word list once and searches names for its entries. Both sides are put in upper case, and
 * a word also matches inside a longer one.
 */
#include "Data/ProfanityFilter.h"

#include "Data/DataFile.h"

#include <algorithm>

namespace
{

constexpr char kFileName[] = "badWordList.csv";
constexpr std::string_view kExemptName = "Rozidoz";
constexpr size_t kMaxWordLength = 127;

std::string ToUpper(std::string_view text)
{
    std::string upper(text);
    for (char& character : upper)
    {
        // Only the letters a to z change; other bytes, such as those of accented letters, must
        // match exactly.
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
    return upper;
}

}  // namespace

ProfanityFilter::ProfanityFilter(ombrel::io::IFileSystem& fileSystem)
{
    const auto bytes = ReadWholeFile(fileSystem, kFileName);
    if (!bytes)
        return;

    // Only a line that is ended counts.
    const std::string text(bytes->begin(), std::ranges::find(*bytes, 0));
    // For "AB\r\nCD" this stores AB, skips the empty piece between \r and \n, and stops at CD,
    // which no line end follows.
    for (size_t start = 0, end = 0; (end = text.find_first_of("\r\n", start)) != text.npos; start = end + 1)
    {
        // An empty word would be found in every name.
        if (end > start)
            m_words.push_back(ToUpper(text.substr(start, std::min(end - start, kMaxWordLength))));
    }
}

std::string ProfanityFilter::FindBadWord(std::string_view name) const
{
    // Compared before the change of case, so other spellings are checked as usual.
    if (name == kExemptName)
        return {};
    const std::string upper = ToUpper(name);
    const auto found =
        std::ranges::find_if(m_words, [&](const std::string& word) { return upper.find(word) != upper.npos; });
    return found == m_words.end() ? std::string() : *found;
}
