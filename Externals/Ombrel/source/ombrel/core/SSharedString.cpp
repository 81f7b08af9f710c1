#include "ombrel/core/SSharedString.h"

#include <mutex>
#include <unordered_map>

namespace ombrel::core
{
namespace
{

struct STextHash
{
    size_t operator()(std::string_view text) const
    {
        constexpr uint32_t kGoldenRatio = 0x9e3779b9;
        uint32_t hash = 0;
        for (const unsigned char byte : text)
            hash ^= byte + kGoldenRatio + (hash << 6) + (hash >> 2);
        return hash;
    }
};

struct STable
{
    std::mutex mutex;
    std::unordered_map<std::string_view, SSharedString::SEntry*, STextHash> entries;  ///< keys view their entry's text
    SSharedString::SEntry empty;  ///< its first reference is never dropped
};

/// Never destroyed, so that static objects may hold shared strings.
STable& table()
{
    static auto* instance = new STable;
    return *instance;
}

}  // namespace

SSharedString::SSharedString(std::string_view text, bool create)
{
    STable& strings = table();
    if (text.empty())
    {
        m_entry = &strings.empty;
        ++m_entry->count;
        return;
    }

    const std::scoped_lock lock(strings.mutex);
    if (const auto found = strings.entries.find(text); found != strings.entries.end())
    {
        m_entry = found->second;
        ++m_entry->count;
    }
    else if (create)
    {
        m_entry = new SEntry{.text = std::string(text)};
        strings.entries.emplace(m_entry->text, m_entry);
    }
}

SSharedString::SSharedString(const char* text, bool create)
{
    if (text)
        *this = SSharedString(std::string_view(text), create);
}

void SSharedString::release(SEntry* entry)
{
    // Only the last reference needs the table's lock: it alone can race with a look-up that revives the entry.
    int32_t count = entry->count.load();
    while (count > 1)
        if (entry->count.compare_exchange_weak(count, count - 1))
            return;
    destroyEntry(entry);
}

void SSharedString::destroyEntry(SEntry* entry)
{
    const std::scoped_lock lock(table().mutex);
    if (entry->count.fetch_sub(1) != 1)
        return;
    table().entries.erase(entry->text);
    delete entry;
}

}  // namespace ombrel::core
