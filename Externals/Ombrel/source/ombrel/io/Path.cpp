/*
 * Brings paths to one spelling: backslashes become slashes before the framework folds the path, so
 * both kinds of separator give the same result.
 */
#include "ombrel/io/Path.h"

#include "dravo/file/Fs.h"

#include <algorithm>

namespace ombrel::io
{

std::string normalizePath(std::string_view path)
{
    std::string withSlashes(path);
    std::replace(withSlashes.begin(), withSlashes.end(), '\\', '/');
    return dravo::Fs::NormalizePath(withSlashes);
}

std::string resolvePath(std::string_view path)
{
    return normalizePath(dravo::Fs::ResolvePathGlobal(path, dravo::FileFlags::Read));
}

}  // namespace ombrel::io
