/*
 * Builds names, either at random or by trying endings until a callback accepts one. Neither way
 * reserves the name, so the caller has to register it before asking again.
 */
#include "ombrel/core/UniqueName.h"

#include <cstdlib>

namespace ombrel::core
{
std::string makeRandomName(int length)
{
    constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string name;
    for (int i = 0; i < length; ++i)
        name += kAlphabet[static_cast<size_t>(std::rand()) % kAlphabet.size()];
    return name;
}
}  // namespace ombrel::core

namespace ombrel::core::detail
{
namespace
{
constexpr size_t kLengthLimit = 1015;

// Counts with the last letter; when that is Z, it carries leftwards and also appends an A. Z
// becomes AA, and AZ becomes BA plus A, so BAA.
void advance(std::string& suffix)
{
    if (!suffix.empty() && suffix.back() != 'Z')
    {
        ++suffix.back();
        return;
    }

    auto letter = suffix.rbegin();
    for (; letter != suffix.rend() && *letter == 'Z'; ++letter)
        *letter = 'A';
    if (letter != suffix.rend())
        ++*letter;
    suffix += 'A';
}
}  // namespace

std::optional<std::string> createUniqueName(std::string_view base,
                                            const std::function<bool(const std::string&)>& isTaken)
{
    // The empty first suffix tries the base itself. Suffixes keep growing, so the limit ends the
    // search.
    for (std::string suffix; base.size() + suffix.size() < kLengthLimit; advance(suffix))
        if (std::string name = std::string(base) + suffix; !isTaken(name))
            return name;
    return std::nullopt;
}
}  // namespace ombrel::core::detail
