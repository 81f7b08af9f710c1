/*
 * Gathers changed byte ranges cheaply and joins them later. add tries only the newest range, so
 * the list may hold unsorted and overlapping entries until normalize sorts and joins them.
 * coalesce works in ascending order, and the result is reversed where it is stored, because the
 * last element of m_ranges is the head. takeRanges and mergeSets therefore read backwards to hand
 * out the head first.
 */
#include "ombrel/video/buffer/CDirtyRangeSet.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{

using SRange = CDirtyRangeSet::SRange;

bool startsEarlier(const SRange& a, const SRange& b)
{
    return a.start != b.start ? a.start < b.start : a.size > b.size;
}

// The sum is 64-bit, since end plus distance may exceed uint32_t and wrap to a small number.
bool startsNear(const SRange& current, const SRange& next, uint32_t distance)
{
    return next.start <= uint64_t{current.end()} + distance;
}

// Stricter than startsNear: with distance 16, {100, 50} starts near {0, 100} but ends at 150, past
// 116, so it stays apart.
bool endsNear(const SRange& current, const SRange& next, uint32_t distance)
{
    return next.end() <= uint64_t{current.end()} + distance;
}

/// Sorts ascending and lets each range take the following ones that `takes` allows.
void coalesce(std::vector<SRange>& ranges, uint32_t distance, bool (*takes)(const SRange&, const SRange&, uint32_t))
{
    if (ranges.empty())
        return;
    std::sort(ranges.begin(), ranges.end(), startsEarlier);
    auto current = ranges.begin();
    for (auto next = current + 1; next != ranges.end(); ++next)
    {
        if (takes(*current, *next, distance))
            current->size = std::max(current->end(), next->end()) - current->start;
        else
            *++current = *next;
    }
    ranges.erase(current + 1, ranges.end());
}

}  // namespace

void CDirtyRangeSet::add(uint32_t start, uint32_t size, uint32_t mergeDistance)
{
    const SRange added{start, size};
    if (m_ranges.empty() || !startsNear(added, m_ranges.back(), mergeDistance) ||
        !startsNear(m_ranges.back(), added, mergeDistance))
    {
        m_ranges.push_back(added);
        return;
    }
    SRange& head = m_ranges.back();
    // Read before start moves, since end() is computed from start. With distance 16, head {64, 32}
    // and added {40, 20} become {40, 56}.
    const uint32_t end = std::max(head.end(), added.end());
    head.start = std::min(head.start, start);
    head.size = end - head.start;
}

void CDirtyRangeSet::normalize(uint32_t mergeDistance)
{
    coalesce(m_ranges, mergeDistance, startsNear);
    std::reverse(m_ranges.begin(), m_ranges.end());
}

void CDirtyRangeSet::merge(const CDirtyRangeSet& other, uint32_t mergeDistance)
{
    m_ranges.insert(m_ranges.end(), other.m_ranges.begin(), other.m_ranges.end());
    coalesce(m_ranges, mergeDistance, endsNear);
    std::reverse(m_ranges.begin(), m_ranges.end());
}

uint32_t CDirtyRangeSet::takeRanges(std::vector<SRange>& ranges)
{
    ranges.assign(m_ranges.rbegin(), m_ranges.rend());
    clear();
    return static_cast<uint32_t>(ranges.size());
}

uint32_t CDirtyRangeSet::mergeSets(std::span<const CDirtyRangeSet> sets, uint32_t mergeDistance,
                                   std::vector<SRange>& ranges)
{
    const auto filled = std::count_if(sets.begin(), sets.end(), [](const auto& set) { return !set.isEmpty(); });
    if (filled == 0)
        return 0;
    ranges.clear();
    for (const CDirtyRangeSet& set : sets)
        ranges.insert(ranges.end(), set.m_ranges.rbegin(), set.m_ranges.rend());
    // A single normalised set is already in order, so it needs no sorting.
    if (filled > 1)
        coalesce(ranges, mergeDistance, startsNear);
    return static_cast<uint32_t>(ranges.size());
}

}  // namespace ombrel::video
