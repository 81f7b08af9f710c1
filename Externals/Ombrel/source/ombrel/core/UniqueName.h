#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::core::detail
{
/// The first name that is not taken: `base` itself, then `base` with the endings A to Z, AA to AZ, BAA to BAZ, BBAA
/// and so on. Nothing when the name would grow too long.
std::optional<std::string> createUniqueName(std::string_view base,
                                            const std::function<bool(const std::string&)>& isTaken);
}  // namespace ombrel::core::detail
