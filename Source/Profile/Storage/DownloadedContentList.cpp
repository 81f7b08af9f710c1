/*
 * Keeps the set of names in a small binary file: a format version, a count, then that many
 * strings. Load and Save must agree on this order. Loading adds to the set, and a missing file or
 * another format version adds nothing.
 */
#include "Profile/Storage/DownloadedContentList.h"

#include "Data/CBinaryStream.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"

namespace
{

constexpr const char* kFileName = "dlc.sav";
constexpr int32_t kFormatVersion = 1;

}  // namespace

DownloadedContentList::DownloadedContentList()
{
    Load();
}

DownloadedContentList::~DownloadedContentList()
{
    Save();
}

void DownloadedContentList::Load()
{
    std::vector<uint8_t> bytes;
    if (!IOManager::ReadFile(GetDocumentFilePath(kFileName), bytes))
        return;

    CBinaryStream stream(bytes.data(), bytes.size());
    if (stream.ReadInt() != kFormatVersion)
        return;
    // The count is not relied on alone: if it says 5 but the data ends after 3 names, the failure
    // check stops the loop with those 3 kept.
    for (int32_t remaining = stream.ReadInt(); remaining > 0; --remaining)
    {
        std::string name;
        stream.ReadString(name);
        if (stream.HasFailed())
            return;
        m_names.insert(std::move(name));
    }
}

void DownloadedContentList::Save() const
{
    CBinaryStream stream;
    stream.WriteInt(kFormatVersion);
    stream.WriteInt(static_cast<int32_t>(m_names.size()));
    for (const std::string& name : m_names)
        WriteName(stream, name.c_str());
    IOManager::ReplaceFile(GetDocumentFilePath(kFileName), stream.GetBytes());
}

void DownloadedContentList::WriteName(CBinaryStream& stream, const char* name)
{
    stream.WriteString(name);
}
