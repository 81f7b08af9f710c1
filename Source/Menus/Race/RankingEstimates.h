#pragma once

/// What the ranking shows of a racer that had not finished when the player did, estimated from the distances covered.
namespace ranking
{

/// ms: the player's time scaled by how much of the player's distance the racer had covered (half the distance, twice
/// the time). A racer that had covered no distance allows no estimate and keeps its own time.
inline int EstimateFinishTime(float playerTimeMs, float playerDistance, float distance, int ownTimeMs)
{
    if (distance <= 0.0f)
        return ownTimeMs;
    return static_cast<int>(playerTimeMs + playerTimeMs * (playerDistance - distance) / distance);
}

/// ms: the player's time and the part of it that the distance left in the racer's lap would take at the racer's
/// pace; `fallbackMs` for a racer that had covered no distance.
inline int EstimateBestLap(float playerTimeMs, float lapDistanceLeft, float distance, int fallbackMs)
{
    if (distance <= 0.0f)
        return fallbackMs;
    return static_cast<int>(playerTimeMs + lapDistanceLeft * playerTimeMs / distance);
}

}  // namespace ranking
