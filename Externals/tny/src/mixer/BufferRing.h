#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tny
{

struct DroppedData
{
    int buffersFreed = 0;
    int bytes = 0;
};

/// The PCM that waits to be played by one voice. The buffers belong to whoever queued them.
class BufferRing
{
public:
    void Configure(int bufferCount, int bytesPerFrame);
    void Clear();

    int GetBufferCount() const { return static_cast<int>(m_buffers.size()); }
    bool IsEmpty() const { return m_queued == 0; }
    bool IsFull() const { return m_queued == m_buffers.size(); }

    /// The ring must not be full.
    void Push(std::span<const uint8_t> data);

    /// How far the play position is between two frames, in Q14.
    int GetFraction() const { return m_fraction; }

    /// Moves on to a whole frame, then takes up to `frames` frames. Returns how many it took.
    int Take(void* out, int frames);

    /// Copies up to `frames` frames to interpolate between, but moves on only by `advance` Q14 frames. Returns how many
    /// it copied.
    int GatherSourceFrames(void* out, int frames, int64_t advance);

    /// Takes back up to `maxBytes` from the newest end, but none of the next `protectedBytes` to be played.
    DroppedData DropNewest(int maxBytes, int protectedBytes);

private:
    std::span<const uint8_t>& At(size_t age) { return m_buffers[(m_oldest + age) % m_buffers.size()]; }
    int FramesIn(std::span<const uint8_t> buffer) const { return static_cast<int>(buffer.size()) / m_bytesPerFrame; }
    int Copy(void* out, int frames);
    void Advance(int64_t frames);

    std::vector<std::span<const uint8_t>> m_buffers{1};  ///< the unplayed rest of each
    size_t m_oldest = 0;
    size_t m_queued = 0;
    int m_fraction = 0;
    int m_bytesPerFrame = 2;
};

}  // namespace tny
