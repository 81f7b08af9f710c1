#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cvwebtools
{

/// (key, value) pairs in insertion order, searched linearly; keys stay unique when filled through `Set`.
class StringPairs
{
public:
    using Pair = std::pair<std::string, std::string>;
    using Iterator = std::vector<Pair>::iterator;
    using ConstIterator = std::vector<Pair>::const_iterator;

    /// Replaces the value of an existing key, or appends the pair.
    void Set(const std::string& key, const std::string& value);
    /// The pair, or `end()`.
    Iterator Find(const std::string& key);
    ConstIterator Find(const std::string& key) const;
    /// The value, appending (key, "") first when the key is absent.
    std::string& Get(const std::string& key);

    size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    Iterator begin() { return m_pairs.begin(); }
    Iterator end() { return m_pairs.end(); }
    ConstIterator begin() const { return m_pairs.begin(); }
    ConstIterator end() const { return m_pairs.end(); }

private:
    std::vector<Pair> m_pairs;
};

}  // namespace cvwebtools
