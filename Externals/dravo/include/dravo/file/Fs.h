#pragma once

#include "dravo/file/FileFlags.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace dravo
{

/// Turns a path and a `Location` into a path of the system.
class Fs
{
public:
    /// The root object's.
    static Fs& GetInstance();

    Fs() { Init(); }

    /// Takes the roots from the host and makes the resource root the working directory.
    /// Call it again after relocating the host's directories.
    void Init();

    std::string GetLocationRoot(unsigned flags) const;
    const std::string& GetResourceRoot() const { return m_resources; }
    const std::string& GetDocumentsRoot() const { return m_documents; }

    /// An absolute path, or one that already starts with the root, comes back unchanged.
    std::string ResolvePath(std::string_view path, unsigned flags) const;
    static std::string ResolvePathGlobal(std::string_view path, unsigned flags);

    bool Exists(std::string_view path, unsigned flags = Location::Resources) const;
    static bool Copy(std::string_view source, unsigned sourceFlags, std::string_view target, unsigned targetFlags);

    /// These take and give paths of the system.
    static bool MakeDir(const std::string& path);
    static bool ChangeDir(const std::string& path);
    static std::string GetCwd();

    /// Folds ".", ".." and repeated slashes. An empty path gives "."; a relative one that folds away gives "".
    static std::string NormalizePath(std::string_view path);
    /// `a`, a slash unless `a` is empty or ends in a separator, then `b`.
    static std::string JoinPath(std::string_view a, std::string_view b);
    /// Exactly one slash between the parts that are not empty, and none at the end.
    static std::string JoinPath(std::initializer_list<std::string_view> parts);

private:
    std::string m_resources;
    std::string m_documents;
    std::string m_temporary;
    std::string m_library;
    std::string m_home;
};

}  // namespace dravo
