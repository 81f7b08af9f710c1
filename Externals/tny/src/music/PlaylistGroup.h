#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <variant>
#include <vector>

namespace tny
{

/// Counts run down and are only ever tested against 0, so a negative one never runs out.
struct GroupCounts
{
    bool IsExhausted() const { return passes == 0 || picks == 0; }

    int passes = 1;
    int picks = -1;
};

/// Picks its elements in order.
class SequentialGroup
{
public:
    explicit SequentialGroup(GroupCounts counts) : m_counts(counts), m_left(counts) {}

    void AddElement(int element, int /*weight*/) { m_elements.push_back(element); }
    std::optional<int> Next();
    void Restart(bool keepPicks);
    /// Takes over the other's position, if it has as many elements.
    void SyncFrom(const SequentialGroup& other);

private:
    GroupCounts m_counts;
    std::vector<int> m_elements;
    GroupCounts m_left;
    size_t m_next = 0;
};

/// Picks by weight, holding the last few picks out of the draw. It carries its own generator, so that a copy makes
/// the same picks: that is what looking ahead and rewinding rely on.
class RandomGroup
{
public:
    /// A negative `historySize` means all elements but one.
    RandomGroup(GroupCounts counts, int historySize) : m_counts(counts), m_historySetting(historySize), m_left(counts)
    {
    }

    void AddElement(int element, int weight);
    std::optional<int> Next();
    void Restart(bool keepPicks);
    /// Takes over the other's position, if it has as many elements.
    void SyncFrom(const RandomGroup& other);
    void Seed(uint32_t seed) { m_random.seed(seed); }

private:
    struct Member
    {
        int element = 0;
        uint32_t weight = 0;
    };

    size_t Draw();
    size_t GetHistorySize() const;

    GroupCounts m_counts;
    int m_historySetting;
    std::vector<Member> m_members;

    GroupCounts m_left;
    size_t m_picksInPass = 0;
    std::vector<size_t> m_candidates;  ///< places in `m_members`
    std::vector<size_t> m_history;     ///< the same; oldest first
    std::minstd_rand m_random;
};

using PlaylistGroup = std::variant<SequentialGroup, RandomGroup>;

}  // namespace tny
