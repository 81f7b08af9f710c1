#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The race that a summary describes, as the game knows it at the moment of asking.
struct TrackingRaceFacts
{
    enum class Kind
    {
        None,         ///< no summary: a free race outside the career
        Challenge,    ///< an asynchronous challenge (summary 51907)
        TimeLimited,  ///< a race of a time-limited event, which belongs to no bracket (51907)
        Career,       ///< a career race or the first-launch tutorial race (51906)
    };

    Kind kind = Kind::None;
    bool tutorialRace = false;   ///< the first race tutorial is not yet done
    bool campaign = false;       ///< the game's campaign flag
    bool eventSelected = false;  ///< a race event is selected
    int32_t place = 0;           ///< of the local racer; 0 without one
    int32_t carTrackingId = 0;
    int32_t carPower = 0;           ///< with the car's race modifications
    int32_t raceTimeMs = 0;         ///< the race timer
    int32_t eventType = -1;         ///< the selected event's race type; -1 without one
    int32_t championshipIndex = 0;  ///< 1-based index of the event's championship; 0 when none
    int32_t bracketIdCount = 0;     ///< entries of the selected event's bracket's id list
    int32_t tleMissionName = 0;     ///< mission name id of the time-limited event holding the race event
    /// The local online profile's rating; none without an online profile.
    std::optional<uint32_t> rating;
    std::vector<float> challengeRatingChanges;  ///< by place, from the challenge's race results
};

/// What the game's tracking manager needs of the game above it; the application fills it in.
class TrackingGameServices
{
public:
    virtual ~TrackingGameServices() = default;

    virtual TrackingRaceFacts GetRaceFacts() const = 0;
    /// Coins and XP for a place, bonuses of the race's achievements included.
    virtual int32_t GetPlacementCoins(int32_t place) const = 0;
    virtual int32_t GetPlacementXp(int32_t place) const = 0;
    /// True when the summary's setters go to the career summary (51906) rather than the event summary (51907).
    virtual bool IsCareerSummaryActive() const = 0;

    /// ms since the application started.
    virtual uint64_t GetElapsedTimeMs() const = 0;
    /// ms of the engine's real-time clock.
    virtual uint64_t GetRealTimeMs() const = 0;
    /// When the running menu set-up or race load began (ms of the real-time clock); 0 when none is timed.
    virtual uint64_t GetLoadStartTimeMs() const = 0;
    /// Set once a start-up loading time has been sent in this run.
    virtual bool IsLoadTimeReported() const = 0;
    virtual void SetLoadTimeReported() = 0;

    /// The kind of notification that launched the application; nothing for a launch without options.
    virtual std::optional<int32_t> GetLaunchNotificationKind() const = 0;
    /// The platform's launch report, with the profile's language.
    virtual void SendLaunchReport() = 0;

    /// The first menu tutorial step is done.
    virtual bool IsFirstTutorialStepDone() const = 0;
    virtual int32_t GetUnlockedBracketCount() const = 0;
    virtual int32_t GetUnlockedEventCount() const = 0;

    /// The state on top of the stack, by id (-1 with none) and by name ("GS_Race"; empty with none).
    virtual int32_t GetCurrentStateId() const = 0;
    virtual std::string GetCurrentStateName() const = 0;
    virtual bool IsLoadingScreenShown() const = 0;
};
