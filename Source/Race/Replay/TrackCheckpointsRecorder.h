#pragma once

#include "Race/Replay/TrackCheckpointsData.h"

#include <memory>

/// Writes down when a car passes each checkpoint of a race.
class TrackCheckpointsRecorder
{
public:
    /// The run's header must be filled in, as far as the mask depends on it.
    explicit TrackCheckpointsRecorder(std::shared_ptr<TrackCheckpointsData> run) : m_run(std::move(run)) {}

    void Start(float raceLength);
    /// Adds at most one checkpoint.
    void Update(float distanceCovered, int32_t raceTimeMs);
    /// Adds the finish as the last checkpoint.
    void Finish(int32_t raceTimeMs) { AddCheckpoint({m_raceLength, raceTimeMs}); }

    const std::shared_ptr<TrackCheckpointsData>& GetData() const { return m_run; }

private:
    void AddCheckpoint(TrackCheckpoint plain);

    std::shared_ptr<TrackCheckpointsData> m_run;
    CheckpointMask m_mask;
    float m_nextDistance = 0.0f;
    float m_raceLength = 0.0f;
    int32_t m_lastTimeMs = 0;
};
