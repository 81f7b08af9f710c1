/*
 * Holds a table from file path to CRC, against which FileStream checks content when it opens a
 * file with CheckCrc. Entries come from Load alone; Set and Update change only paths already
 * listed. Dynamic entries follow data as it is written, and Save stores them in the form that Load
 * reads back.
 */
#include "dravo/file/FileCrcList.h"

#include "dravo/file/FileStream.h"

#include <sstream>
#include <zlib.h>

namespace dravo
{
namespace
{

// Extends a checksum block by block: the CRC of "ab" continued with "cd" equals that of "abcd".
uint32_t ContinueCrc(uint32_t crc, const void* data, size_t size)
{
    // zlib takes a null buffer as a request for the initial value.
    return size == 0 ? crc : static_cast<uint32_t>(crc32_z(crc, static_cast<const Bytef*>(data), size));
}

}  // namespace

FileCrcList& FileCrcList::GetInstance()
{
    // The instance is never deleted, so it can still be used while static objects are being
    // destroyed at exit.
    static FileCrcList* const instance = new FileCrcList;
    return *instance;
}

bool FileCrcList::Load(std::string_view listPath, bool withCrc)
{
    // The list is read before the lock is taken, so other threads do not wait for the file.
    FileStream file(listPath, FileFlags::Read);
    std::istringstream words(file.ReadAll());

    const std::scoped_lock lock(m_mutex);
    for (std::string name; words >> name;)
    {
        uint32_t crc = 0;
        // A path without its number ends the reading; the entries before it stay.
        if (withCrc && !(words >> crc))
            break;
        // An entry already present wins over a later one with the same path.
        m_entries.try_emplace(name, Entry{crc, withCrc});
    }
    return file.IsOpen();
}

void FileCrcList::Clear()
{
    const std::scoped_lock lock(m_mutex);
    m_entries.clear();
}

bool FileCrcList::Contains(std::string_view path) const
{
    const std::scoped_lock lock(m_mutex);
    return m_entries.contains(path);
}

bool FileCrcList::Check(std::string_view path, const void* data, size_t size) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(path);
    // An unlisted path passes, because there is nothing to compare it with.
    return found == m_entries.end() || found->second.crc == ContinueCrc(0, data, size);
}

void FileCrcList::Set(std::string_view path, uint32_t crc, bool dynamic)
{
    const std::scoped_lock lock(m_mutex);
    if (const auto found = m_entries.find(path); found != m_entries.end())
        found->second = {crc, dynamic};
}

void FileCrcList::Update(std::string_view path, const void* data, size_t size)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || !found->second.dynamic)
        return;
    // Continues from the stored value, so blocks must arrive in file order and a rewritten file
    // needs Set first. Save locks m_mutex again while it is held here, so the mutex must allow the
    // same thread to do that.
    found->second.crc = ContinueCrc(found->second.crc, data, size);
    Save();
}

void FileCrcList::SetSavePath(std::string path)
{
    const std::scoped_lock lock(m_mutex);
    m_savePath = std::move(path);
}

void FileCrcList::Save() const
{
    const std::scoped_lock lock(m_mutex);
    if (m_savePath.empty())
        return;

    std::string text;
    for (const auto& [path, entry] : m_entries)
    {
        // Fixed entries are left out of the saved list.
        if (entry.dynamic)
            text += path + ' ' + std::to_string(entry.crc) + '\n';
    }
    FileStream(m_savePath, FileFlags::Write | FileFlags::Truncate).Write(text.data(), static_cast<int>(text.size()));
}

}  // namespace dravo
