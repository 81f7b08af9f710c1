#pragma once

#include "ombrel/io/IReadFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace ombrel::io
{

/// What the file system needs of anything that it mounts. All operations are safe on any thread.
class IArchive : public IReferenceCounted
{
public:
    /// Null, without a message, when the name is absent; null with one when the entry is damaged.
    virtual boost::intrusive_ptr<IReadFile> openFile(std::string_view name) = 0;
    /// The entry's index, or -1.
    virtual int findFile(std::string_view name) const = 0;
    /// The one name that all spellings of an entry share; nothing when it is absent.
    virtual std::optional<std::string> getCanonicalName(std::string_view name) const = 0;
    /// True when the archive was mounted under that name.
    virtual bool isNamed(std::string_view name) const = 0;
};

}  // namespace ombrel::io
