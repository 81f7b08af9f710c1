#pragma once

#include <string>
#include <string_view>

namespace ombrel::io
{

/// Turns backslashes into slashes, and folds ".", ".." and repeated slashes.
std::string normalizePath(std::string_view path);

/// The normalised path on disk; a relative one starts at the framework's resource root.
std::string resolvePath(std::string_view path);

}  // namespace ombrel::io
