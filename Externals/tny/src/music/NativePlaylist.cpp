/*
 * Picks the next element of a playlist by asking its groups, either one until it is exhausted or
 * each in turn. All progress, including that within the groups, lives in a Position that can be
 * copied whole. Next saves a copy for UndoNext before it advances, and Peek advances a copy that
 * it throws away. When the groups run dry, the playlist starts another play until its play count
 * is used up.
 */
#include "music/NativePlaylist.h"

#include "tny/System.h"

#include <algorithm>

namespace tny
{

std::optional<int> NativePlaylist::Position::Ask()
{
    return std::visit([](auto& picker) { return picker.Next(); }, groups[group]);
}

void NativePlaylist::Position::StartNextPlay()
{
    --playsLeft;
    group = 0;
    // Passes start afresh, but the picks a group has left carry over from one play to the next.
    for (PlaylistGroup& each : groups)
        std::visit([](auto& picker) { picker.Restart(true); }, each);
}

std::optional<int> NativePlaylist::Position::Advance(Order order)
{
    if (playsLeft == 0 || groups.empty())
        return std::nullopt;

    if (order == Order::OneAfterAnother)
    {
        if (const auto picked = Ask())
            return picked;
        // With a single group and two plays, its exhaustion brings `group` to 1, which starts the
        // second play and asks the same group again. The next exhaustion leaves no plays and ends
        // the playlist.
        if (++group == groups.size())
            StartNextPlay();
        return playsLeft != 0 ? Ask() : std::nullopt;
    }

    const auto askAndMoveOn = [this] {
        const auto picked = Ask();
        // Moves on even if the group had nothing, so the loop below asks each group once. With
        // three groups and `group` at 2, the order is 2, 0, 1.
        group = (group + 1) % groups.size();
        return picked;
    };
    for (size_t asked = 0; asked < groups.size(); ++asked)
    {
        if (const auto picked = askAndMoveOn())
            return picked;
    }
    StartNextPlay();
    return playsLeft != 0 ? askAndMoveOn() : std::nullopt;
}

NativePlaylist::NativePlaylist(Order order, int playCount) : m_order(order), m_playCount(playCount)
{
    m_position.playsLeft = playCount;
}

void NativePlaylist::AddGroup(PlaylistGroup group)
{
    m_position.groups.push_back(std::move(group));
}

bool NativePlaylist::AddPlaylistElement(const PlaylistElement& element, int index, size_t group, int weight)
{
    if (group >= m_position.groups.size())
        return false;
    m_elements.push_back(element);
    // `index` is not compared with the number of elements here. ElementAt does that when the pick
    // is looked up.
    std::visit([=](auto& picker) { picker.AddElement(index, weight); }, m_position.groups[group]);
    return true;
}

void NativePlaylist::Shuffle()
{
    for (PlaylistGroup& group : m_position.groups)
    {
        if (auto* random = std::get_if<RandomGroup>(&group))
            random->Seed(Random());
    }
}

std::optional<PlaylistElement> NativePlaylist::ElementAt(std::optional<int> index) const
{
    if (!index || *index < 0 || *index >= std::ssize(m_elements))
        return std::nullopt;
    return m_elements[*index];
}

std::optional<PlaylistElement> NativePlaylist::Next()
{
    m_beforeLastPick = m_position;
    const auto picked = m_position.Advance(m_order);
    // At the end of the playlist the element stays as it was, so Current still gives the last one
    // picked.
    m_position.element = picked.value_or(m_position.element);
    return ElementAt(picked);
}

std::optional<PlaylistElement> NativePlaylist::Peek() const
{
    return ElementAt(Position(m_position).Advance(m_order));
}

std::optional<PlaylistElement> NativePlaylist::Current() const
{
    return ElementAt(m_position.element);
}

void NativePlaylist::UndoNext()
{
    // The copy is kept, so a second call restores the same position and does not go back another
    // step.
    if (m_beforeLastPick)
        m_position = *m_beforeLastPick;
}

void NativePlaylist::Rewind()
{
    m_position.group = 0;
    m_position.element = 0;
    m_position.playsLeft = m_playCount;
    for (PlaylistGroup& group : m_position.groups)
        std::visit([](auto& picker) { picker.Restart(false); }, group);
    // A copy from before the rewind would let UndoNext bring the old position back.
    m_beforeLastPick.reset();
}

void NativePlaylist::SyncFrom(const NativePlaylist& source)
{
    const Position& other = source.m_position;
    if (other.group < m_position.groups.size())
        m_position.group = other.group;
    if (ElementAt(other.element))
        m_position.element = other.element;
    m_position.playsLeft = other.playsLeft;
    for (size_t i = 0; i < std::min(other.groups.size(), m_position.groups.size()); ++i)
    {
        const auto sync = [&]<class Group>(Group& picker) {
            // Groups of different kinds share no progress, so such a pair is left alone.
            if (const auto* alike = std::get_if<Group>(&other.groups[i]))
                picker.SyncFrom(*alike);
        };
        std::visit(sync, m_position.groups[i]);
    }
    m_beforeLastPick.reset();
}

}  // namespace tny
