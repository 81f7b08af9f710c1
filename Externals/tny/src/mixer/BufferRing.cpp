/*
 * Queues spans of PCM for one voice and hands them out in frames, either one to one or for
 * resampling. Copying consumes nothing; a separate step moves the play position, drops spent
 * buffers and shortens the oldest. Only spans are held, so the queued bytes must stay alive until
 * played or dropped.
 */
#include "mixer/BufferRing.h"

#include "tny/AudioFormat.h"

#include <algorithm>
#include <cstring>

namespace tny
{

void BufferRing::Configure(int bufferCount, int bytesPerFrame)
{
    // At least one slot and one byte per frame, since both are divisors elsewhere.
    m_buffers.assign(std::max(bufferCount, 1), {});
    m_bytesPerFrame = std::max(bytesPerFrame, 1);
    Clear();
}

void BufferRing::Clear()
{
    m_oldest = 0;
    m_queued = 0;
    m_fraction = 0;
}

void BufferRing::Push(std::span<const uint8_t> data)
{
    At(m_queued++) = data;
}

int BufferRing::Copy(void* out, int frames)
{
    int copied = 0;
    for (size_t age = 0; age < m_queued && copied < frames; ++age)
    {
        const int count = std::min(frames - copied, FramesIn(At(age)));
        std::memcpy(static_cast<uint8_t*>(out) + copied * m_bytesPerFrame, At(age).data(), count * m_bytesPerFrame);
        copied += count;
    }
    return copied;
}

void BufferRing::Advance(int64_t frames)
{
    while (m_queued > 0 && frames >= FramesIn(At(0)))
    {
        frames -= FramesIn(At(0));
        m_oldest = (m_oldest + 1) % m_buffers.size();
        --m_queued;
    }
    if (m_queued > 0)
        At(0) = At(0).subspan(frames * m_bytesPerFrame);
    else
        m_fraction = 0;
}

int BufferRing::Take(void* out, int frames)
{
    // Rounds a position between two frames up to the next whole frame.
    Advance(m_fraction != 0 ? 1 : 0);
    m_fraction = 0;
    const int taken = Copy(out, frames);
    Advance(taken);
    return taken;
}

int BufferRing::GatherSourceFrames(void* out, int frames, int64_t advance)
{
    const int copied = Copy(out, frames);
    // At a fraction of 12288, an advance of 8192 gives 20480, which is one whole frame and a new
    // fraction of 4096. The fraction is stored before Advance runs, because that resets it when
    // the ring runs empty.
    const int64_t position = m_fraction + advance;
    m_fraction = static_cast<int>(position & kQ14FractionMask);
    // The last frames have no partners to be interpolated with, so the data ends here.
    Advance(copied < frames ? copied : position >> kQ14Shift);
    return copied;
}

DroppedData BufferRing::DropNewest(int maxBytes, int protectedBytes)
{
    int64_t unplayed = 0;
    for (size_t age = 0; age < m_queued; ++age)
        unplayed += static_cast<int64_t>(At(age).size());
    // With 100 bytes unplayed, 40 protected and a maximum of 50, the budget is 50, or 48 after
    // rounding to frames of 4 bytes. A negative budget drops nothing.
    int64_t budget = std::min<int64_t>(maxBytes, unplayed - protectedBytes);
    budget -= budget % m_bytesPerFrame;

    DroppedData dropped;
    while (dropped.bytes < budget)
    {
        auto& newest = At(m_queued - 1);
        const size_t cut = std::min<size_t>(newest.size(), budget - dropped.bytes);
        newest = newest.first(newest.size() - cut);
        dropped.bytes += static_cast<int>(cut);
        if (newest.empty())
        {
            --m_queued;
            ++dropped.buffersFreed;
        }
    }
    return dropped;
}

}  // namespace tny
