#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ombrel::collada
{

/// A link or a relocated pointer of a scene file: the distance in bytes from the field itself to its target, 0 for
/// none. It means something only where it lies, so neither it nor a record that holds one can be copied.
template <class T>
class Rel
{
public:
    Rel(const Rel&) = delete;
    Rel& operator=(const Rel&) = delete;

    explicit operator bool() const { return m_distance != 0; }
    int32_t getDistance() const { return m_distance; }

    const T* get() const
    {
        return m_distance ? reinterpret_cast<const T*>(reinterpret_cast<const std::byte*>(this) + m_distance) : nullptr;
    }
    const T& operator*() const { return *get(); }
    const T* operator->() const { return get(); }
    const T& operator[](size_t index) const { return get()[index]; }

    /// The same link, for a target whose type another field of the record tells.
    template <class U>
    const Rel<U>& as() const
    {
        return reinterpret_cast<const Rel<U>&>(*this);
    }

private:
    int32_t m_distance;
};

/// A zero-terminated text of a scene file. A missing one reads as empty, but tests false.
class Text
{
public:
    explicit operator bool() const { return static_cast<bool>(m_characters); }
    const Rel<char>& getLink() const { return m_characters; }

    const char* c_str() const { return m_characters ? m_characters.get() : ""; }
    std::string_view view() const { return c_str(); }
    bool empty() const { return *c_str() == '\0'; }
    bool operator==(std::string_view other) const { return view() == other; }

    /// For a URL, which is "#" and an id: the id.
    const char* getUrlId() const { return empty() ? "" : c_str() + 1; }

private:
    Rel<char> m_characters;
};

/// A count, and a link to that many consecutive records.
template <class T>
struct Table
{
    uint32_t count;
    Rel<T> first;

    uint32_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T* begin() const { return count ? first.get() : nullptr; }
    const T* end() const { return begin() + count; }
    std::span<const T> span() const { return {begin(), count}; }
    const T& operator[](size_t index) const { return first[index]; }

    /// Null for an index outside the table, so indices from the file need no other check.
    const T* at(int64_t index) const { return index >= 0 && index < count ? &first[index] : nullptr; }

    /// The first record whose `id` is exactly this text, or null.
    const T* find(std::string_view id) const
    {
        for (const T& record : *this)
            if (record.id == id)
                return &record;
        return nullptr;
    }
};

}  // namespace ombrel::collada
