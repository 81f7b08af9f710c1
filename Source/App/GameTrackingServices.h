/*
 * Answers what the tracking managers ask about races, rewards, clocks, unlocks and game states, so
 * that they depend on the abstract interface and not on the game's own classes. The queries are
 * const; the one thing kept here is a flag for the loading-time report, which starts false in each
 * new instance.
 */
#pragma once

#include "Online/Tracking/TrackingGameServices.h"

/// The tracking managers' view of the game, filled in from `Game`.
class GameTrackingServices final : public TrackingGameServices
{
public:
    TrackingRaceFacts GetRaceFacts() const override;
    int32_t GetPlacementCoins(int32_t place) const override;
    int32_t GetPlacementXp(int32_t place) const override;
    bool IsCareerSummaryActive() const override;
    uint64_t GetElapsedTimeMs() const override;
    uint64_t GetRealTimeMs() const override;
    uint64_t GetLoadStartTimeMs() const override;
    bool IsLoadTimeReported() const override { return m_loadTimeReported; }
    // One-way: nothing in this class sets the flag back to false.
    void SetLoadTimeReported() override { m_loadTimeReported = true; }
    std::optional<int32_t> GetLaunchNotificationKind() const override;
    void SendLaunchReport() override;
    bool IsFirstTutorialStepDone() const override;
    int32_t GetUnlockedBracketCount() const override;
    int32_t GetUnlockedEventCount() const override;
    int32_t GetCurrentStateId() const override;
    std::string GetCurrentStateName() const override;
    bool IsLoadingScreenShown() const override;

private:
    bool m_loadTimeReported = false;  ///< a start-up loading time has been sent in this run
};
