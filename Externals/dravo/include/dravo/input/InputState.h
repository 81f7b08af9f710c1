#pragma once

#include "dravo/event/CoreEvent.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dravo
{

/// A key or button over one frame.
class ButtonState
{
public:
    bool IsDown() const { return m_word & kDown; }
    bool WasPressed() const { return GetPressCount() != 0 && !(m_word & kWasDown); }
    /// Held at the start of the frame and let go since; a new press implies that.
    bool WasReleased() const { return (m_word & kWasDown) && (!IsDown() || GetPressCount() != 0); }
    int GetPressCount() const { return m_word & kPressCountMask; }
    uint16_t GetWord() const { return m_word; }

    void Set(bool down)
    {
        if (down == IsDown())
            return;
        m_word ^= kDown;
        if (down && GetPressCount() < kPressCountMask)
            ++m_word;
    }

    void EndFrame() { m_word = IsDown() ? kDown | kWasDown : 0; }

private:
    static constexpr uint16_t kDown = 0x8000;
    static constexpr uint16_t kWasDown = 0x4000;
    static constexpr uint16_t kPressCountMask = 0x3fff;

    uint16_t m_word = 0;
};

struct CursorState
{
    bool down = false;  ///< or present
    bool wasDown = false;
    PixelPosition previous;
    PixelPosition position;
};

struct StickState
{
    float x = 0.0f;
    float y = 0.0f;
};

struct SensorState
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// The fingers on one surface, each with its recent path.
class TouchSurface
{
public:
    static constexpr size_t kMaxTouches = 10;
    static constexpr size_t kHistorySize = 60;

    struct Touch
    {
        int32_t id = 0;
        PixelPosition start;
        std::array<PixelPosition, kHistorySize> history{};  ///< a ring; move n is at n modulo its size
        size_t moveCount = 0;

        PixelPosition GetPosition() const { return moveCount == 0 ? start : history[(moveCount - 1) % kHistorySize]; }
    };

    /// False for a touch too many, and for an id that is not down.
    bool Apply(const TouchEvent& event);

private:
    std::vector<Touch> m_touches;
};

}  // namespace dravo
