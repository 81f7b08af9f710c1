#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace ombrel::core
{

/// An interned, immutable text: equal texts share one entry, so comparing two is comparing two pointers.
/// The default is the null string, which differs from the empty text. Any thread may create and drop them.
struct SSharedString
{
    struct SEntry
    {
        std::atomic<int32_t> count{1};
        const std::string text;
    };

    SSharedString() = default;
    /// Without `create`, a text that is not interned yet gives the null string; so does a null pointer.
    explicit SSharedString(std::string_view text, bool create = true);
    explicit SSharedString(const char* text, bool create = true);

    SSharedString(const SSharedString& other) noexcept : m_entry(other.m_entry)
    {
        if (m_entry)
            m_entry->count.fetch_add(1, std::memory_order_relaxed);
    }
    SSharedString(SSharedString&& other) noexcept : m_entry(std::exchange(other.m_entry, nullptr)) {}
    SSharedString& operator=(SSharedString other) noexcept
    {
        std::swap(m_entry, other.m_entry);
        return *this;
    }
    ~SSharedString()
    {
        if (m_entry)
            release(m_entry);
    }

    /// False for the null string.
    explicit operator bool() const { return m_entry != nullptr; }
    /// The null string reads as the empty text.
    const char* c_str() const { return m_entry ? m_entry->text.c_str() : ""; }
    std::string_view view() const { return m_entry ? std::string_view(m_entry->text) : std::string_view(""); }
    int32_t getReferenceCount() const { return m_entry ? m_entry->count.load() : 0; }

    bool operator==(const SSharedString&) const = default;
    /// Orders by identity: fit for a map key, but not alphabetical and not the same from run to run.
    bool operator<(const SSharedString& other) const { return std::less<>()(m_entry, other.m_entry); }
    size_t getIdentityHash() const { return std::hash<const void*>()(m_entry); }

private:
    static void release(SEntry* entry);
    static void destroyEntry(SEntry* entry);

    SEntry* m_entry = nullptr;
};

}  // namespace ombrel::core

template <>
struct std::hash<ombrel::core::SSharedString>
{
    size_t operator()(const ombrel::core::SSharedString& text) const noexcept { return text.getIdentityHash(); }
};
