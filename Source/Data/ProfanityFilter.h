#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombrel::io
{
class IFileSystem;
}

/// Checks the names that players type against the words of "badWordList.csv".
class ProfanityFilter
{
public:
    /// Without the file every name passes.
    explicit ProfanityFilter(ombrel::io::IFileSystem& fileSystem);

    /// The first listed word that the name contains in any case, in upper case; empty for none.
    std::string FindBadWord(std::string_view name) const;

private:
    std::vector<std::string> m_words;  ///< In upper case.
};
