#pragma once

#include "dravo/event/EventReceiver.h"

#include <functional>
#include <string>
#include <vector>

namespace dravo
{

class EventManager;

/// Plays a text of events into the event manager, frame by frame, or records one. Each line is an event or a marker
/// `NEW_FRAME 99 n`, which ends the frame and lets `n` more pass.
class Macro final : public EventReceiver
{
public:
    static constexpr int kPlaybackMode = 1;

    enum class State
    {
        Idle = 0,
        Recording = 1,
        Playing = 2,
        Paused = 3,
    };

    enum class Notice
    {
        Started = 0,
        Resumed = 2,
        Stopped = 3,
        ReachedEnd = 4,
        RecordingEnded = 6,
    };

    using EventCallback = std::function<void(Macro&, Notice)>;

    /// In playback mode a file in the resources is looked for in the documents instead.
    Macro(EventManager& events, const std::string& fileName, int mode, unsigned location);
    ~Macro() override;
    Macro(const Macro&) = delete;
    Macro& operator=(const Macro&) = delete;

    void Load(const std::string& fileName, unsigned location);
    /// From the start, or on from a pause.
    void Play();
    void Pause();
    /// Replaces the text with the events of these types from now on.
    void Record(const std::vector<int>& types);
    /// Ends playback or recording.
    void Stop();

    /// One frame; the event manager calls it.
    void Update();
    bool OnEvent(const CoreEvent& event) override;

    State GetState() const { return m_state; }
    const std::string& GetText() const { return m_text; }
    int GetFrame() const { return m_frame; }

private:
    void PlayFrame();
    void WriteMarker();
    void Notify(Notice notice);

    EventManager& m_events;
    std::string m_fileName;
    std::string m_text;
    size_t m_readPosition = 0;
    State m_state = State::Idle;
    int m_frame = 0;
    int m_totalFrames = 0;
    int m_wait = 0;  ///< frames still to pass; while recording, frames that passed without an event
    int m_eventsThisFrame = 0;
    std::vector<EventCallback> m_callbacks;
};

}  // namespace dravo
