#pragma once

#include "ombrel/io/IArchive.h"

namespace ombrel::io
{

/// A folder mounted like an archive. Names must match exactly and cannot lead out of the folder.
class CUnZipReader : public IArchive
{
public:
    explicit CUnZipReader(std::string_view folder);

    /// Ends with a separator.
    const std::string& getFolder() const { return m_folder; }

    /// A folder has no index: 1 when the file exists, else -1.
    int findFile(std::string_view name) const override;
    boost::intrusive_ptr<IReadFile> openFile(std::string_view name) override;
    std::optional<std::string> getCanonicalName(std::string_view name) const override;
    bool isNamed(std::string_view name) const override;

private:
    std::string getPath(std::string_view name) const { return m_folder + std::string(name); }

    std::string m_folder;
};

}  // namespace ombrel::io
