#pragma once

#include "swfplayer/host/CharacterHandle.h"

#include <cstdint>
#include <vector>

/// The alert boxes that the movies show and hand to the game to close: after their time, or at the next touch.
/// One registry, made on first use. Game thread only.
class AlertBoxes
{
public:
    struct AlertBox
    {
        int32_t movieIndex = 0;  ///< the movie that holds it; kept, not used
        swfplayer::CharacterHandle character;
        int32_t remaining = -1;  ///< ms until it closes itself; -1 until the next touch
    };

    static AlertBoxes& GetInstance();
    virtual ~AlertBoxes() = default;

    /// A duration of 0 or less waits for the next touch.
    void Register(int32_t movieIndex, const swfplayer::CharacterHandle& character, int32_t durationMs);
    /// Closes the boxes whose time has run out below 0.
    void Update(int32_t elapsedMs);
    /// Closes every box, in order, and empties the registry.
    void CloseAll();
    /// Drops every box without closing it, before the movies that hold them go at shut-down.
    void Forget() { m_boxes.clear(); }

    const std::vector<AlertBox>& GetBoxes() const { return m_boxes; }

private:
    /// "hide" when the clip has a "_dir" member, else made invisible.
    static void Close(const AlertBox& box);

    std::vector<AlertBox> m_boxes;
};
