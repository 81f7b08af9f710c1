#pragma once

#include "ombrel/collada/records/Rel.h"

namespace ombrel::collada
{

/// Checks, once at load, that every link of a scene file's image or block stays inside it, so that the code behind
/// can follow links without doubt. A record takes part through `bool validate(CRecordChecker&) const`:
///
///     bool SVisualScene::validate(CRecordChecker& check) const { return check(id, name, nodes); }
///
/// Records without that member are plain data. The first fault is kept, and every later check fails.
class CRecordChecker
{
public:
    explicit CRecordChecker(std::span<const uint8_t> bytes) : m_bytes(bytes), m_budget(bytes.size()) {}

    bool ok() const { return !m_fault; }
    /// The reason of the first failure; null without one.
    const char* getFault() const { return m_fault; }

    /// For the rules that only the record knows.
    bool require(bool condition, const char* reason);

    /// Checks texts (which may be missing), tables, and links (which may not), each with all it leads to.
    template <class... Fields>
    bool operator()(const Fields&... fields)
    {
        return (checkField(fields) && ...);
    }

    template <class T>
    bool optional(const Rel<T>& link)
    {
        return link ? array(link, 1) : ok();
    }

    /// A link to `count` consecutive records. It is not followed when the count is 0.
    template <class T>
    bool array(const Rel<T>& link, uint64_t count)
    {
        return count == 0 ? ok()
                          : require(static_cast<bool>(link), "a link is missing") &&
                                records<T>(getOffset(&link) + link.getDistance(), count);
    }

    /// An array whose length is not stored must reach as far as an index that the data holds.
    template <class T>
    bool element(const Rel<T>& link, int64_t index)
    {
        return require(index >= 0, "an index is negative") && array(link, index + 1);
    }

    /// `count` records at a byte offset from the start of the data.
    template <class T>
    bool records(int64_t offset, uint64_t count = 1)
    {
        if (!checkRange(offset, count, sizeof(T), alignof(T)))
            return false;
        if constexpr (std::is_same_v<T, Text> || requires(const T& record) { record.validate(*this); })
        {
            if (!enter(count))
                return false;
            const T* first = reinterpret_cast<const T*>(m_bytes.data() + offset);
            for (uint64_t i = 0; i < count && ok(); ++i)
                require(checkField(first[i]), "a record is invalid");
            --m_depth;
        }
        return ok();
    }

    /// Where a field of a checked record lies in the data.
    int64_t getOffset(const void* field) const { return static_cast<const uint8_t*>(field) - m_bytes.data(); }

private:
    bool checkField(const Text& text);

    template <class T>
    bool checkField(const Rel<T>& link)
    {
        return array(link, 1);
    }

    template <class T>
    bool checkField(const Table<T>& table)
    {
        return array(table.first, table.count);
    }

    template <class Record>
    bool checkField(const Record& embedded)
    {
        return embedded.validate(*this);
    }

    bool checkRange(int64_t offset, uint64_t count, size_t size, size_t alignment);
    bool enter(uint64_t recordCount);

    std::span<const uint8_t> m_bytes;
    uint64_t m_budget = 0;  ///< records that may still be visited; links that fan in cannot make the walk endless
    unsigned m_depth = 0;
    const char* m_fault = nullptr;
};

}  // namespace ombrel::collada
