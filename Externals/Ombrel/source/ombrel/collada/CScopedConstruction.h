#pragma once

#include <algorithm>
#include <vector>

namespace ombrel::collada
{

/// Marks a record as being built by this thread, so that a file or node that instantiates itself is built only once.
class CScopedConstruction
{
public:
    explicit CScopedConstruction(const void* record)
        : m_isRecursive(std::find(s_records.begin(), s_records.end(), record) != s_records.end())
    {
        s_records.push_back(record);
    }
    ~CScopedConstruction() { s_records.pop_back(); }

    CScopedConstruction(const CScopedConstruction&) = delete;
    CScopedConstruction& operator=(const CScopedConstruction&) = delete;

    bool isRecursive() const { return m_isRecursive; }

private:
    static inline thread_local std::vector<const void*> s_records;

    bool m_isRecursive = false;
};

}  // namespace ombrel::collada
