/*
 * Keeps a time-ordered track of received and of shown positions per car and derives from them what
 * to show at the shared game time. GetPosition takes a received sample as it is, interpolates
 * between two, or hands over to Extrapolate once the clock has passed the newest one. Each result
 * is inserted into the shown track, which the next prediction starts from and may rewrite.
 */
#include "Network/RemoteCarHistory.h"

#include "Network/LocalMultiplayerSession.h"

using ombrel::core::vector3df;

namespace
{

// The arguments must be in order: the subtraction is unsigned and wraps when `earlier` is the
// larger.
float Elapsed(uint32_t later, uint32_t earlier)
{
    return static_cast<float>(later - earlier);
}

/// Moves samples `from` to 98 one place down, dropping sample 99.
void ShiftDown(RemoteCarHistory::CarTrack& track, int from)
{
    // Runs from the oldest end so that each sample is copied before it is overwritten.
    for (int k = RemoteCarHistory::kSamples - 1; k > from; --k)
    {
        track.position[k] = track.position[k - 1];
        track.breakFlag[k] = track.breakFlag[k - 1];
        track.time[k] = track.time[k - 1];
    }
}

}  // namespace

void RemoteCarHistory::Insert(Tracks& tracks, int car, const vector3df& position, bool breakFlag, uint32_t time,
                              uint8_t& newest)
{
    CarTrack& track = tracks[static_cast<size_t>(car)];
    int at = -1;
    if (time > track.time[0])
    {
        at = 0;
        newest = 1;
    }
    else if (time < track.time[0])
    {
        // An empty place has time 0 and so counts as older, which lets a late sample land behind
        // the last filled one. A sample older than a full track finds no place and is dropped, as
        // is one with the newest sample's time.
        for (int i = 1; i < kSamples && at < 0; ++i)
            if (track.time[i] < time)
                at = i;
    }
    if (at < 0)
        return;
    ShiftDown(track, at);
    track.position[at] = position;
    track.breakFlag[at] = breakFlag ? 1 : 0;
    track.time[at] = time;
}

vector3df RemoteCarHistory::GetVelocity(const Tracks& tracks, int car)
{
    const CarTrack& track = tracks[static_cast<size_t>(car)];
    if (track.time[0] == 0 || track.time[1] == 0 || track.breakFlag[0])
        return {};
    const float d = Elapsed(track.time[0], track.time[1]);
    if (d == 0.0f)
        return {};
    return (track.position[0] - track.position[1]) / d;
}

vector3df RemoteCarHistory::GetPosition(int car, bool& snap, uint8_t& carFlag, const vector3df& current)
{
    const CarTrack& r = m_received[static_cast<size_t>(car)];
    if (!m_clock || r.time[0] == 0)
        return current;
    const uint32_t e = m_clock->GetCurrentTime();
    vector3df result = current;
    if (e == r.time[0])
        result = r.position[0];
    else if (e < r.time[0])
    {
        for (int i = 1; i < kSamples; ++i)
        {
            if (r.time[i] == e)
            {
                result = r.position[i];
                break;
            }
            if (r.time[i] != 0 && r.time[i] < e)
            {
                const int n = i - 1;
                // A break between the two samples rules out blending, so the car goes straight to
                // the newer one.
                if (r.breakFlag[n])
                {
                    result = r.position[n];
                    snap = true;
                }
                else
                    result = (r.position[i] * Elapsed(r.time[n], e) + r.position[n] * Elapsed(e, r.time[i])) /
                             Elapsed(r.time[n], r.time[i]);
                break;
            }
        }
    }
    else
        result = Extrapolate(car, e, carFlag, snap, current);

    // Extrapolate has already read the old value as its mode; cleared here, the flag comes out 1
    // only if e is newer than every shown sample.
    carFlag = 0;
    Insert(m_shown, car, result, false, e, carFlag);
    return result;
}

vector3df RemoteCarHistory::Extrapolate(int car, uint32_t e, int mode, bool& snap, const vector3df& current)
{
    const CarTrack& r = m_received[static_cast<size_t>(car)];
    CarTrack& s = m_shown[static_cast<size_t>(car)];
    const uint32_t t0 = r.time[0];
    const uint32_t s0 = s.time[0];
    if (e - t0 >= kMaxPredictionMs || s0 == 0)
        return current;
    const vector3df v = GetVelocity(m_received, car);
    const vector3df a = current + v * Elapsed(e, s0);
    if (mode != 1)
        return a;

    // Find the newest shown sample from before the last received one; it is the point from which
    // the shown path is laid anew along the received one.
    int i = -1;
    for (int k = 0; k < kSamples && i < 0; ++k)
        if (s.time[k] != 0 && s.time[k] < t0)
            i = k;
    if (i < 0 || r.time[1] == 0)
        return a;
    // Example: received x = 0 at 1000 and x = 10 at 1100 give v = 0.1. A shown sample at 1090
    // moves to 9, the next at 1120 to 12, and for e = 1140 b becomes 14. The signed cast matters
    // because the shown sample can be older than r.time[1].
    s.position[i] = r.position[1] + v * static_cast<float>(static_cast<int32_t>(s.time[i] - r.time[1]));
    for (int m = i - 1; m >= 0; --m)
        s.position[m] = s.position[m + 1] + v * Elapsed(s.time[m], s.time[m + 1]);
    const vector3df b = s.position[0] + v * Elapsed(e, s0);

    if (r.breakFlag[0] || a.getDistance(b) > kSnapDistance)
    {
        snap = true;
        return b;
    }
    // The mean of both, so an error of up to kSnapDistance is halved rather than jumped over.
    return (a * 5.0f + b * 5.0f) * 0.1f;
}
