#pragma once

#include "Race/Replay/TrackCheckpointsData.h"

#include <memory>
#include <optional>

/// Tells a car, checkpoint by checkpoint, how it is doing against a recorded run.
class TrackCheckpointsPacer
{
public:
    /// A missing run, or one of fewer than two records, sets no pace.
    explicit TrackCheckpointsPacer(std::shared_ptr<TrackCheckpointsData> run) : m_run(std::move(run)) {}

    void Start();
    /// When the car has passed the next checkpoint: the seconds by which it was later there than the run.
    std::optional<float> Update(float distanceCovered, int32_t raceTimeMs);

    const std::shared_ptr<TrackCheckpointsData>& GetData() const { return m_run; }

private:
    void MoveTo(size_t index);

    std::shared_ptr<TrackCheckpointsData> m_run;
    CheckpointMask m_mask;
    bool m_scrambled = false;
    size_t m_index = 0;
    std::optional<TrackCheckpoint> m_ahead;  ///< In the clear; none before the start and after the last.
};
