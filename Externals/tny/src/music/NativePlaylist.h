#pragma once

#include "music/PlaylistGroup.h"

#include <optional>
#include <vector>

namespace tny
{

/// A segment, with how to start, end and loop it.
struct PlaylistElement
{
    int segment = -1;
    bool keepPosition = false;        ///< only ever set by a transition rule
    bool startFromBeginning = false;  ///< with the pickup before the entry cue
    bool playToEnd = false;           ///< with the tail after the exit cue
    int loopCount = 1;                ///< 0 loops for ever
};

/// Decides which segment of interactive music plays next. A copy is independent and picks as its original would.
class NativePlaylist
{
public:
    enum class Order
    {
        OneAfterAnother,  ///< each group until it is exhausted
        InTurn,           ///< one pick from each group
    };

    /// A negative `playCount` never runs out.
    NativePlaylist(Order order, int playCount);

    void AddGroup(PlaylistGroup group);
    /// Appends `element`, and puts the element numbered `index` into the group. False when there is no such group.
    bool AddPlaylistElement(const PlaylistElement& element, int index, size_t group, int weight);
    /// Gives the random groups new seeds.
    void Shuffle();

    std::optional<PlaylistElement> Next();
    std::optional<PlaylistElement> Peek() const;
    /// The last pick, or else the first element.
    std::optional<PlaylistElement> Current() const;
    void UndoNext();
    void Rewind();
    /// Takes over the position of a playlist that is built alike, as far as it is.
    void SyncFrom(const NativePlaylist& source);

private:
    struct Position
    {
        std::optional<int> Advance(Order order);
        std::optional<int> Ask();
        void StartNextPlay();

        std::vector<PlaylistGroup> groups;
        size_t group = 0;
        int element = 0;
        int playsLeft = 0;
    };

    std::optional<PlaylistElement> ElementAt(std::optional<int> index) const;

    Order m_order;
    int m_playCount;
    std::vector<PlaylistElement> m_elements;
    Position m_position;
    std::optional<Position> m_beforeLastPick;
};

}  // namespace tny
