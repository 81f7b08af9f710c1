/*
 * Serves the files of a folder through the framework, without an index, so each lookup asks anew
 * whether the file exists. Opening and naming both go through `findFile`, which refuses names that
 * lead out of the folder.
 */
#include "ombrel/io/archive/CUnZipReader.h"

#include "dravo/file/Fs.h"
#include "ombrel/io/Path.h"
#include "ombrel/io/archive/CUnzipReadFile.h"

namespace ombrel::io
{
namespace
{

std::string withClosingSeparator(std::string_view folder)
{
    return std::string(folder) + (folder.ends_with('/') || folder.ends_with('\\') ? "" : "/");
}

// The leading "./" makes a name that starts with a slash relative too. "a/../../b" folds to "../b"
// and is refused, while "a/../b" stays inside.
bool leadsOutside(std::string_view name)
{
    const std::string folded = normalizePath("./" + std::string(name));
    return folded == ".." || folded.starts_with("../");
}

}  // namespace

CUnZipReader::CUnZipReader(std::string_view folder) : m_folder(withClosingSeparator(folder.empty() ? "." : folder)) {}

int CUnZipReader::findFile(std::string_view name) const
{
    return !name.empty() && !leadsOutside(name) && dravo::Fs::GetInstance().Exists(getPath(name)) ? 1 : -1;
}

boost::intrusive_ptr<IReadFile> CUnZipReader::openFile(std::string_view name)
{
    if (findFile(name) < 0)
        return nullptr;
    const auto file = makeCounted<CUnzipReadFile>(getPath(name), std::string(name));
    // Opening can still fail for a file that `findFile` saw, so it is checked separately.
    return file->isOpen() ? file : nullptr;
}

std::optional<std::string> CUnZipReader::getCanonicalName(std::string_view name) const
{
    return findFile(name) < 0 ? std::nullopt : std::optional(resolvePath(getPath(name)));
}

bool CUnZipReader::isNamed(std::string_view name) const
{
    return withClosingSeparator(name.empty() ? "." : name) == m_folder;
}

}  // namespace ombrel::io
