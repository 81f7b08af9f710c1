/*
 * Plays a fixed list of camera shots one after another, each made of four animators that run side
 * by side. Start begins the first shot, and Update then writes the current values once per frame
 * and moves on when all four animators have ended. The changed flag is raised at each switch and
 * stays up until the caller clears it or calls Stop. Cars are assigned separately and survive both
 * Start and Stop.
 */
#include "Render/Camera/PreviewCameraController.h"

#include <algorithm>

using ombrel::core::vector3df;

namespace
{

/// The timed first segment of each animator of a shot. The shots end on these values.
struct ShotRow
{
    vector3df positionFrom, positionTo;
    vector3df lookFrom, lookTo;
    vector3df anglesFrom, anglesTo;
    float fov = 0.0f;
    int32_t durationMs = 0;
};

constexpr ShotRow kShots[PreviewCameraController::kSequenceCount] = {
    {{4, 0.7f, 0}, {4.3f, 1, 0.4f}, {0, 0.4f, 1}, {0, 0.2f, 0}, {0, 70, 0}, {0, 90, 0}, 30.0f, 5000},
    {{-1, 3, 4}, {-2, 3, 2}, {0, 0, 0}, {1, 0, 0}, {-10, 120, 0}, {0, 180, 0}, 40.0f, 5000},
    {{2, 4, 3}, {2, 4, 0}, {-3, 0, -1}, {0.5f, 0, -2.5f}, {-20, -10, 60}, {-20, 10, 60}, 40.0f, 6000},
};

}  // namespace

PreviewCameraController::PreviewCameraController()
{
    // Each shot ends on its timed segment: two instant segments after it would show two stray frames of other
    // placements before the next shot begins.
    m_sequences.resize(kSequenceCount);
    // All four animators of a shot get the same duration, so they end together. The three shots
    // last 5000, 5000 and 6000 ms, 16 seconds in all.
    for (int i = 0; i < kSequenceCount; ++i)
    {
        const ShotRow& row = kShots[i];
        Sequence& sequence = m_sequences[static_cast<size_t>(i)];
        sequence.position.Add(row.positionFrom, row.positionTo, row.durationMs);
        sequence.lookAt.Add(row.lookFrom, row.lookTo, row.durationMs);
        sequence.angles.Add(row.anglesFrom, row.anglesTo, row.durationMs);
        // The field of view is held by a segment with equal ends, so its animator still writes a
        // value for the whole shot.
        sequence.fov.Add(row.fov, row.fov, row.durationMs);
    }
}

void PreviewCameraController::SetSequenceTarget(int32_t index, RaceCarBase* subject)
{
    if (index >= 0 && index < kSequenceCount)
        m_sequences[static_cast<size_t>(index)].subject = subject;
}

// The cars are plain pointers, so this must run before they are destroyed if Update may still be
// called.
void PreviewCameraController::ClearSequenceTargets()
{
    for (Sequence& sequence : m_sequences)
        sequence.subject = nullptr;
}

void PreviewCameraController::StartSequence(Sequence& sequence)
{
    sequence.position.Start();
    sequence.lookAt.Start();
    sequence.angles.Start();
    sequence.fov.Start();
    // Reset together with the animators, because GetRemainingTime subtracts it from their
    // duration.
    sequence.elapsedMs = 0;
}

void PreviewCameraController::Start()
{
    m_current = 0;
    m_playing = true;
    // The first shot counts as a change too, so a caller watching the flag can set up for it.
    m_changed = true;
    StartSequence(m_sequences.front());
}

void PreviewCameraController::Stop()
{
    m_current = 0;
    m_playing = false;
    m_changed = false;
}

// The longest animator decides: 5000 ms with 1200 elapsed leaves 3800.
int32_t PreviewCameraController::GetRemainingTime() const
{
    if (!m_playing || m_current >= kSequenceCount)
        return kNotPlayingTime;
    const Sequence& sequence = m_sequences[static_cast<size_t>(m_current)];
    const int32_t longest = std::max({sequence.position.totalDurationMs, sequence.lookAt.totalDurationMs,
                                      sequence.angles.totalDurationMs, sequence.fov.totalDurationMs});
    return longest - sequence.elapsedMs;
}

// A null result does not mean idle, since a shot without a car still writes its values; IsPlaying
// tells the two apart.
RaceCarBase* PreviewCameraController::Update(int32_t dtMs, vector3df& position, vector3df& lookAt, vector3df& angles,
                                             float& fov)
{
    if (!m_playing)
        return nullptr;
    Sequence& sequence = m_sequences[static_cast<size_t>(m_current)];
    RaceCarBase* result = nullptr;
    const auto anyActive = [&sequence] {
        return sequence.position.IsActive() || sequence.lookAt.IsActive() || sequence.angles.IsActive() ||
               sequence.fov.IsActive();
    };
    if (anyActive())
    {
        sequence.position.Update(position, dtMs, true);
        sequence.lookAt.Update(lookAt, dtMs, true);
        sequence.angles.Update(angles, dtMs, true);
        sequence.fov.Update(fov, dtMs, true);
        sequence.elapsedMs += dtMs;
        result = sequence.subject;
        // Tested again after the advance, so a shot that ends in this call moves on at once
        // instead of idling for a frame.
        if (anyActive())
            return result;
    }
    // In the call that ends a shot, the values and the returned car are still the old shot's,
    // while the index and flag already speak of the next. Time past the end is dropped: a shot of
    // 5000 ms that ends at 5006 does not pass the 6 ms on.
    m_changed = true;
    ++m_current;
    if (m_current >= kSequenceCount)
    {
        // The index stays at 3, one past the last shot, until Start or Stop sets it back to 0.
        m_playing = false;
        return result;
    }
    StartSequence(m_sequences[static_cast<size_t>(m_current)]);
    return result;
}
