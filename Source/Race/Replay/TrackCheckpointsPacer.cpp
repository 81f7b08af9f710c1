/*
 * Compares a car with a recorded run, one record at a time. `Start()` chooses the first record to
 * reach, `Update()` answers once the car has covered its distance, and `MoveTo()` readies the next
 * one, unscrambling it when need be.
 */
#include "Race/Replay/TrackCheckpointsPacer.h"

#include "App/Core/Log.h"

void TrackCheckpointsPacer::Start()
{
    if (!m_run || m_run->checkpoints.size() < 2)
        return;

    m_mask = ComputeCheckpointMask(*m_run);
    m_ahead = m_run->checkpoints.front();
    m_index = 0;
    // An all-zero first record marks a scrambled run and is no checkpoint, so pacing begins at
    // record 1.
    m_scrambled = m_ahead == TrackCheckpoint();
    if (m_scrambled)
        MoveTo(1);
}

std::optional<float> TrackCheckpointsPacer::Update(float distanceCovered, int32_t raceTimeMs)
{
    if (!m_ahead || distanceCovered < m_ahead->distance)
        return std::nullopt;

    const auto recorded = static_cast<float>(m_ahead->time);
    const auto current = static_cast<float>(raceTimeMs);
    const float offset = (current - recorded) / 1000.0f;
    LogDebug("AI is %s. Recorded time: %.3f, Current time: %.3f, CheckpointOffset: %.3f",
             recorded < current ? "slower" : "faster", recorded / 1000.0f, current / 1000.0f, offset);
    MoveTo(m_index + 1);
    return offset;
}

// Decoding needs the true time of record `index - 1`, which `m_ahead` still holds, so a scrambled
// run must be walked without skipping.
void TrackCheckpointsPacer::MoveTo(size_t index)
{
    const std::vector<TrackCheckpoint>& records = m_run->checkpoints;
    m_index = index;
    if (index >= records.size())
        m_ahead.reset();
    else if (!m_scrambled)
        m_ahead = records[index];
    else
        m_ahead =
            DecodeTrackCheckpoint(kCheckpointSpacing * static_cast<float>(index), m_mask.Apply(records[index], index),
                                  records[index - 1].distance, m_ahead->time);
}
