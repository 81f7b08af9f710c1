#pragma once

#include "dravo/thread/ScopedLock.h"
#include "dravo/thread/SpinLock.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ombrel::core
{
/// The 16-bit id that names nothing, in every collection and parameter table of the engine.
inline constexpr uint16_t kInvalidId = 0xFFFF;
}  // namespace ombrel::core

namespace ombrel::core::detail
{
namespace sidedcollection
{
struct SEmptyProperties
{
};

struct SNameHash
{
    size_t operator()(std::string_view name) const
    {
        uint32_t hash = 0;
        for (const char c : name)
            hash ^= static_cast<uint32_t>(static_cast<signed char>(c)) + 0x9E3779B9u + (hash << 6) + (hash >> 2);
        return hash;
    }
};
}  // namespace sidedcollection

/// A registry of named values with dense 16-bit ids; the lowest free id is always handed out first.
///
/// Every operation may be called from any thread. An entry never moves, so references into it stay good until it
/// is removed. `UnusedCount` is the reference count at which a counted value has no user besides the collection.
template <typename Value, typename Properties = sidedcollection::SEmptyProperties, int UnusedCount = 1>
class SIDedCollection
{
public:
    struct CEntry
    {
        std::string name;
        Value value{};
        Properties properties{};
        uint16_t id = kInvalidId;
    };

    /// What an id that names nothing reads as.
    static inline const Value Invalid{};

    SIDedCollection() = default;
    SIDedCollection(const SIDedCollection&) = delete;
    SIDedCollection& operator=(const SIDedCollection&) = delete;

    /// Returns the new id, or `kInvalidId` when all ids are taken.
    /// A second entry under the same name is reachable by its id only.
    uint16_t insert(std::string_view name, Value value, Properties properties = {})
    {
        auto entry = std::make_unique<CEntry>(CEntry{std::string(name), std::move(value), std::move(properties)});

        const dravo::ScopedLock guard(m_lock);
        const uint16_t id = m_nextId;
        if (id == kInvalidId)
            return kInvalidId;

        entry->id = id;
        m_idsByName.emplace(entry->name, id);
        if (id == m_entries.size())
            m_entries.emplace_back();
        m_entries[id] = std::move(entry);
        ++m_count;
        while (m_nextId < m_entries.size() && m_entries[m_nextId])
            ++m_nextId;
        return id;
    }

    uint16_t getId(std::string_view name) const
    {
        const dravo::ScopedLock guard(m_lock);
        const auto found = m_idsByName.find(name);
        return found == m_idsByName.end() ? kInvalidId : found->second;
    }

    CEntry* getEntry(uint16_t id) { return findEntry(id); }
    const CEntry* getEntry(uint16_t id) const { return findEntry(id); }

    const Value& get(uint16_t id) const
    {
        const CEntry* entry = findEntry(id);
        return entry ? entry->value : Invalid;
    }

    const Value& find(std::string_view name) const { return get(getId(name)); }

    size_t size() const
    {
        const dravo::ScopedLock guard(m_lock);
        return m_count;
    }

    /// Calls `visit(CEntry&)` in id order. The visitor may insert and remove entries.
    template <typename Visitor>
    void forEach(Visitor&& visit)
    {
        for (uint16_t id = 0; id < getIdLimit(); ++id)
            if (CEntry* entry = findEntry(id))
                visit(*entry);
    }

    template <typename Visitor>
    void forEach(Visitor&& visit) const
    {
        for (uint16_t id = 0; id < getIdLimit(); ++id)
            if (const CEntry* entry = findEntry(id))
                visit(*entry);
    }

    /// Removes an entry; without `force`, only when nobody else uses its value.
    bool remove(uint16_t id, bool force = false)
    {
        std::unique_ptr<CEntry> doomed;  // Dies after the unlock: its destructor may come back to the collection.

        const dravo::ScopedLock guard(m_lock);
        if (id >= m_entries.size() || !m_entries[id] || (!force && isUsed(m_entries[id]->value)))
            return false;

        doomed = std::move(m_entries[id]);
        if (const auto named = m_idsByName.find(doomed->name); named != m_idsByName.end() && named->second == id)
            m_idsByName.erase(named);
        --m_count;
        m_nextId = std::min(m_nextId, id);
        while (!m_entries.empty() && !m_entries.back())
            m_entries.pop_back();
        return true;
    }

    /// Returns the number of entries removed.
    unsigned removeAll(bool force = false)
    {
        unsigned removed = 0;
        forEach([&](const CEntry& entry) { removed += remove(entry.id, force); });
        return removed;
    }

private:
    static bool isUsed(const Value& value)
    {
        if constexpr (requires { value->getReferenceCount(); })
            return value && value->getReferenceCount() != UnusedCount;
        else
            return false;
    }

    CEntry* findEntry(uint16_t id) const
    {
        const dravo::ScopedLock guard(m_lock);
        return id < m_entries.size() ? m_entries[id].get() : nullptr;
    }

    size_t getIdLimit() const
    {
        const dravo::ScopedLock guard(m_lock);
        return m_entries.size();
    }

    mutable dravo::SpinLock m_lock;
    std::vector<std::unique_ptr<CEntry>> m_entries;  ///< by id; null where the id is free
    std::unordered_map<std::string_view, uint16_t, sidedcollection::SNameHash> m_idsByName;  ///< keys live in entries
    size_t m_count = 0;
    uint16_t m_nextId = 0;  ///< the lowest free id
};
}  // namespace ombrel::core::detail
