/*
 * Holds the two ways a group picks its next element: in order, or at random by weight with recent
 * picks held back. Both count down the passes and picks left and return nothing once these are
 * exhausted, until Restart renews the passes and, if asked, the picks. Each returns the number of
 * an element, which the playlist looks up.
 */
#include "music/PlaylistGroup.h"

#include <algorithm>

namespace tny
{

std::optional<int> SequentialGroup::Next()
{
    if (m_left.IsExhausted() || m_elements.empty())
        return std::nullopt;
    const int element = m_elements[m_next];
    if (++m_next == m_elements.size())
    {
        m_next = 0;
        --m_left.passes;
    }
    --m_left.picks;
    return element;
}

void SequentialGroup::Restart(bool keepPicks)
{
    m_next = 0;
    m_left = {m_counts.passes, keepPicks ? m_left.picks : m_counts.picks};
}

void SequentialGroup::SyncFrom(const SequentialGroup& other)
{
    // With a different number of elements, the copied `m_next` could lie past the end.
    if (other.m_elements.size() != m_elements.size())
        return;
    m_left = other.m_left;
    m_next = other.m_next;
}

void RandomGroup::AddElement(int element, int weight)
{
    m_candidates.push_back(m_members.size());
    m_members.push_back({element, static_cast<uint32_t>(std::max(weight, 0))});
}

size_t RandomGroup::GetHistorySize() const
{
    // Leaves at least one candidate to draw from: with 4 members, a setting of 10 is cut to 3.
    // Next has ruled out an empty group before this is called.
    const size_t limit = m_members.size() - 1;
    return m_historySetting < 0 ? limit : std::min<size_t>(m_historySetting, limit);
}

/// A place in `m_candidates`. When no candidate has any weight, all are equally likely.
size_t RandomGroup::Draw()
{
    uint64_t total = 0;
    for (const size_t member : m_candidates)
        total += m_members[member].weight;
    if (total == 0)
        return m_random() % m_candidates.size();

    size_t place = 0;
    // Walks along the weights until the rest falls within one. With weights 1, 3, 2 and a draw of
    // 4, the rest goes 4, 3, 0 and place 2 is chosen. A weight of 0 is passed over.
    for (uint64_t rest = m_random() % total; rest >= m_members[m_candidates[place]].weight; ++place)
        rest -= m_members[m_candidates[place]].weight;
    return place;
}

std::optional<int> RandomGroup::Next()
{
    if (m_left.IsExhausted() || m_candidates.empty())
        return std::nullopt;

    const size_t place = Draw();
    const size_t member = m_candidates[place];
    if (const size_t historySize = GetHistorySize(); historySize > 0)
    {
        m_candidates[place] = m_candidates.back();
        m_candidates.pop_back();
        m_history.push_back(member);
        // The oldest pick returns only after the draw. With a history of 2, a member is therefore
        // barred from the next two picks.
        if (m_history.size() > historySize)
        {
            m_candidates.push_back(m_history.front());
            m_history.erase(m_history.begin());
        }
    }

    --m_left.picks;
    // A pass is as many picks as there are members, even if some came up twice.
    if (++m_picksInPass == m_members.size())
    {
        m_picksInPass = 0;
        --m_left.passes;
    }
    return m_members[member].element;
}

void RandomGroup::Restart(bool keepPicks)
{
    // Must precede the clearing, or the members held back would be lost for good.
    m_candidates.insert(m_candidates.end(), m_history.begin(), m_history.end());
    m_history.clear();
    m_picksInPass = 0;
    m_left = {m_counts.passes, keepPicks ? m_left.picks : m_counts.picks};
}

void RandomGroup::SyncFrom(const RandomGroup& other)
{
    // Candidates and history are indices into the members, so they only fit a group of the same
    // size.
    if (other.m_members.size() != m_members.size())
        return;
    m_left = other.m_left;
    m_picksInPass = other.m_picksInPass;
    m_candidates = other.m_candidates;
    m_history = other.m_history;
}

}  // namespace tny
