#pragma once

#include <set>
#include <string>

class CBinaryStream;

/// The names of the content packages that this device has downloaded. Loaded when created, saved when destroyed.
class DownloadedContentList
{
public:
    DownloadedContentList();
    ~DownloadedContentList();
    DownloadedContentList(const DownloadedContentList&) = delete;
    DownloadedContentList& operator=(const DownloadedContentList&) = delete;

    /// A damaged file gives the names before the damage.
    void Load();
    void Save() const;

    const std::set<std::string>& GetNames() const { return m_names; }

private:
    static void WriteName(CBinaryStream& stream, const char* name);

    std::set<std::string> m_names;
};
