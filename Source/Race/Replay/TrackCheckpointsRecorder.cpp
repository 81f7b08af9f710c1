/*
 * Records a run as a chain of encoded and masked checkpoints; `Start()` must come first, as the
 * encoding needs a record before it.
 */
#include "Race/Replay/TrackCheckpointsRecorder.h"

namespace
{

constexpr size_t kSpareCheckpoints = 10;

}  // namespace

void TrackCheckpointsRecorder::Start(float raceLength)
{
    m_raceLength = raceLength;
    m_run->checkpoints.reserve(static_cast<size_t>(raceLength / kCheckpointSpacing) + kSpareCheckpoints);
    // The all-zero record marks the run as scrambled.
    m_run->checkpoints.emplace_back();
    m_lastTimeMs = 0;
    m_nextDistance = kCheckpointSpacing;
    m_mask = ComputeCheckpointMask(*m_run);
}

void TrackCheckpointsRecorder::Update(float distanceCovered, int32_t raceTimeMs)
{
    if (distanceCovered < m_nextDistance)
        return;
    // Encoded before the distance moves on, so that record 3 goes with 150 m, as when it is
    // decoded.
    AddCheckpoint({distanceCovered, raceTimeMs});
    m_nextDistance += kCheckpointSpacing;
}

void TrackCheckpointsRecorder::AddCheckpoint(TrackCheckpoint plain)
{
    std::vector<TrackCheckpoint>& records = m_run->checkpoints;
    const TrackCheckpoint record = EncodeTrackCheckpoint(m_nextDistance, plain, records.back().distance, m_lastTimeMs);
    records.push_back(m_mask.Apply(record, records.size()));
    m_lastTimeMs = plain.time;
}
