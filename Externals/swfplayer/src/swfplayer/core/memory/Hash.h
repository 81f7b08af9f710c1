#pragma once

#include "swfplayer/core/memory/Array.h"

#include <bit>
#include <cstdint>

namespace swfplayer
{

/// An open hash table whose buckets and chain links share one array.
///
/// Scripts see the order of its entries (for..in), so where an entry lands is part of the behaviour. The head of a
/// chain always sits in its natural slot. Callers supply the hashes: see `IdHash` and `StringHash`.
template <class Key, class Value>
class Hash
{
    static constexpr int kEmpty = -2;
    static constexpr int kEndOfChain = -1;

public:
    static constexpr int kNotFound = -1;

    struct Entry
    {
        int next = kEmpty;
        uint32_t hash = 0;
        Key key{};
        Value value{};
    };

    /// Walks by index, so it stays in bounds when the table changes under it.
    template <class Table>
    struct Iterator
    {
        Table* table = nullptr;
        int index = kNotFound;

        auto& operator*() const { return table->entry(index); }
        void operator++() { index = table->nextIndex(index); }
        bool operator==(const Iterator&) const = default;
    };

    Hash() = default;
    Hash(const Hash& other) { assign(other); }
    Hash(Hash&& other) noexcept : m_entries(std::move(other.m_entries)), m_count(std::exchange(other.m_count, 0)) {}

    Hash& operator=(Hash other) noexcept
    {
        std::swap(m_entries, other.m_entries);
        std::swap(m_count, other.m_count);
        return *this;
    }

    int size() const { return m_count; }
    int capacity() const { return m_entries.size(); }
    bool empty() const { return m_count == 0; }
    Entry& entry(int index) { return m_entries[index]; }
    const Entry& entry(int index) const { return m_entries[index]; }

    Iterator<Hash> begin() { return {this, nextIndex(kNotFound)}; }
    Iterator<Hash> end() { return {this, kNotFound}; }
    Iterator<const Hash> begin() const { return {this, nextIndex(kNotFound)}; }
    Iterator<const Hash> end() const { return {this, kNotFound}; }

    /// The first entry in use after `index`; `kNotFound` both starts and ends a walk.
    int nextIndex(int index) const
    {
        while (++index < capacity())
            if (m_entries[index].next != kEmpty)
                return index;
        return kNotFound;
    }

    /// The index of the first entry of that hash whose key `matches`.
    template <class Predicate>
    int findIndex(uint32_t hash, Predicate matches) const
    {
        if (empty())
            return kNotFound;
        int index = naturalSlot(hash);
        if (m_entries[index].next == kEmpty || naturalSlot(m_entries[index].hash) != index)
            return kNotFound;
        for (; index != kEndOfChain; index = m_entries[index].next)
            if (m_entries[index].hash == hash && matches(m_entries[index].key))
                return index;
        return kNotFound;
    }

    /// Null for `kNotFound`.
    Value* valueAt(int index) { return index == kNotFound ? nullptr : &m_entries[index].value; }
    const Value* valueAt(int index) const { return index == kNotFound ? nullptr : &m_entries[index].value; }

    /// Adds an entry without looking for its key. It becomes the head of its chain.
    Value& insert(uint32_t hash, Key key, Value value)
    {
        if (capacity() == 0)
            resize(kFirstCapacity);
        else if (capacity() * 2 < m_count * 3)
            resize(capacity() * 2);
        ++m_count;
        const int slot = naturalSlot(hash);
        const int next = vacate(slot);
        m_entries[slot] = {next, hash, std::move(key), std::move(value)};
        return m_entries[slot].value;
    }

    /// Anything but the index of an entry in use is ignored.
    void erase(int index)
    {
        if (!m_entries.contains(index) || m_entries[index].next == kEmpty)
            return;
        const int next = m_entries[index].next;
        const bool isHead = naturalSlot(m_entries[index].hash) == index;
        if (!isHead)
            predecessor(index).next = next;
        // The value dies only once the table is whole again.
        [[maybe_unused]] const Entry removed = std::exchange(m_entries[index], Entry{});
        if (isHead && next != kEndOfChain)
            std::swap(m_entries[index], m_entries[next]);
        --m_count;
    }

    /// Makes room for at least `slots` entries, a power of two; 0 empties the table.
    void resize(int slots)
    {
        if (slots <= 0)
            return clear();
        slots = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(slots, kMinCapacity))));
        if (slots == capacity())
            return;
        Hash old = std::move(*this);
        m_entries.reserve(slots);
        m_entries.resize(slots);
        for (Entry& moved : old)
            insert(moved.hash, std::move(moved.key), std::move(moved.value));
    }

    /// Sizes the table so that `count` entries fit without growing.
    void reserve(int count) { resize(std::max(count, m_count) * 3 / 2); }

    void assign(const Hash& source)
    {
        Hash copy;
        copy.reserve(source.size());
        for (const Entry& copied : source)
            copy.insert(copied.hash, copied.key, copied.value);
        *this = std::move(copy);
    }

    void clear() { *this = Hash(); }

private:
    static constexpr int kMinCapacity = 4;
    static constexpr int kFirstCapacity = 8;

    int naturalSlot(uint32_t hash) const { return static_cast<int>(hash & (capacity() - 1)); }

    Entry& predecessor(int index)
    {
        int previous = naturalSlot(m_entries[index].hash);
        while (m_entries[previous].next != index)
            previous = m_entries[previous].next;
        return m_entries[previous];
    }

    /// Moves the slot's occupant to a free entry and returns the link for the entry that takes its place.
    int vacate(int slot)
    {
        if (m_entries[slot].next == kEmpty)
            return kEndOfChain;
        int freeSlot = slot;
        while (m_entries[freeSlot].next != kEmpty)
            freeSlot = naturalSlot(freeSlot + 1);
        const bool sameChain = naturalSlot(m_entries[slot].hash) == slot;
        if (!sameChain)
            predecessor(slot).next = freeSlot;
        m_entries[freeSlot] = std::move(m_entries[slot]);
        return sameChain ? freeSlot : kEndOfChain;
    }

    Array<Entry> m_entries;
    int m_count = 0;
};

/// A table keyed by 32-bit ids.
template <class Value>
class IdHash : public Hash<int32_t, Value>
{
public:
    int find(int32_t id) const
    {
        return this->findIndex(hashOf(id), [id](int32_t key) { return key == id; });
    }

    Value* get(int32_t id) { return this->valueAt(find(id)); }
    const Value* get(int32_t id) const { return this->valueAt(find(id)); }

    /// Adds without looking for the id.
    Value& add(int32_t id, Value value) { return this->insert(hashOf(id), id, std::move(value)); }

    Value& set(int32_t id, Value value)
    {
        Value* present = get(id);
        return present ? *present = std::move(value) : add(id, std::move(value));
    }

private:
    static uint32_t hashOf(int32_t id)
    {
        uint32_t hash = 5381;
        for (int shift = 24; shift >= 0; shift -= 8)
            hash = hash * 65599 + static_cast<uint8_t>(id >> shift);
        return hash;
    }
};

}  // namespace swfplayer
