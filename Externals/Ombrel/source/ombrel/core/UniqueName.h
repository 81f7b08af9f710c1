#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::core
{
/// `length` characters of 0-9, A-Z and a-z, each drawn with `rand()`; empty for a length of 0 or less.
std::string makeRandomName(int length);

namespace detail
{
/// The first name that is not taken: `base` itself, then `base` with the endings A to Z, AA to AZ, BAA to BAZ, BBAA
/// and so on. Nothing when the name would grow too long.
std::optional<std::string> createUniqueName(std::string_view base,
                                            const std::function<bool(const std::string&)>& isTaken);
}  // namespace detail
}  // namespace ombrel::core
