#include "cvwebtools/StringPairs.h"

#include <algorithm>

namespace cvwebtools
{

void StringPairs::Set(const std::string& key, const std::string& value)
{
    if (const Iterator found = Find(key); found != end())
        found->second = value;
    else
        m_pairs.emplace_back(key, value);
}

StringPairs::Iterator StringPairs::Find(const std::string& key)
{
    return std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& pair) { return pair.first == key; });
}

StringPairs::ConstIterator StringPairs::Find(const std::string& key) const
{
    return std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& pair) { return pair.first == key; });
}

std::string& StringPairs::Get(const std::string& key)
{
    if (const Iterator found = Find(key); found != end())
        return found->second;
    return m_pairs.emplace_back(key, std::string()).second;
}

}  // namespace cvwebtools
