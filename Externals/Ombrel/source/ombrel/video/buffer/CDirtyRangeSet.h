#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ombrel::video
{

/// The byte ranges of a buffer that still have to be uploaded. Ranges no further apart than the merge distance are
/// joined, since one larger upload is cheaper than two. Storage is kept between uses.
class CDirtyRangeSet
{
public:
    struct SRange
    {
        uint32_t start = 0;
        uint32_t size = 0;

        uint32_t end() const { return start + size; }
        bool operator==(const SRange&) const = default;
    };

    /// Constant time: only the newest range is tried for joining.
    void add(uint32_t start, uint32_t size, uint32_t mergeDistance);

    /// Sorts by ascending start and joins neighbours.
    void normalize(uint32_t mergeDistance);

    /// Takes in the ranges of another set; both are expected to be normalised.
    void merge(const CDirtyRangeSet& other, uint32_t mergeDistance);

    /// Moves the ranges out, newest or lowest first, and returns their number.
    uint32_t takeRanges(std::vector<SRange>& ranges);

    /// The union of normalised sets. Without any range, returns 0 and leaves `ranges` alone.
    static uint32_t mergeSets(std::span<const CDirtyRangeSet> sets, uint32_t mergeDistance,
                              std::vector<SRange>& ranges);

    void clear() { m_ranges.clear(); }
    bool isEmpty() const { return m_ranges.empty(); }

private:
    std::vector<SRange> m_ranges;  ///< Back to front: the last element is the head of the list.
};

}  // namespace ombrel::video
