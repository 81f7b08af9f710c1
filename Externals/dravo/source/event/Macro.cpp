/*
 * Records events as lines of text and plays them back through EventManager::SendEvent. Marker
 * lines carrying a frame count stand between the groups of event lines. DispatchEvents calls
 * Update on each macro: a recording one counts frames without events there, and a playing one
 * counts down m_wait or reads on. While recording, the macro is itself an event receiver, so
 * events reach it through OnEvent. State changes are reported to the callbacks through Notify.
 */
#include "dravo/event/Macro.h"

#include "dravo/event/EventManager.h"
#include "dravo/file/FileStream.h"
#include "host/Log.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <utility>

namespace dravo
{
namespace
{

constexpr const char* kMarkerName = "NEW_FRAME";
constexpr int kMarkerType = 99;

/// The next line that is not blank.
std::optional<std::string> NextLine(const std::string& text, size_t& position)
{
    const size_t start = text.find_first_not_of(" \t\r\n", position);
    if (start == text.npos)
        return std::nullopt;
    // Stops on the line break itself, which the next search skips as blank. After a last line
    // without one, position is npos and the next call finds nothing.
    position = text.find('\n', start);
    return text.substr(start, position - start);
}

// The number decides, not the name: "NEW_FRAME 99 4" gives 4, while a line whose second word is
// not 99 gives nothing.
std::optional<int> ReadMarker(const std::string& line)
{
    std::istringstream words(line);
    std::string name;
    int type = 0;
    int count = 0;
    if (words >> name >> type >> count && type == kMarkerType)
        return count;
    return std::nullopt;
}

int SumMarkers(const std::string& text)
{
    int total = 0;
    for (size_t position = 0; const auto line = NextLine(text, position);)
        total += ReadMarker(*line).value_or(0);
    return total;
}

}  // namespace

Macro::Macro(EventManager& events, const std::string& fileName, int mode, unsigned location) : m_events(events)
{
    m_events.m_macros.push_back(this);
    if (!fileName.empty())
        Load(fileName, location == Location::Resources && mode == kPlaybackMode ? Location::Documents : location);
}

Macro::~Macro()
{
    std::erase(m_events.m_macros, this);
    Stop();
}

void Macro::Load(const std::string& fileName, unsigned location)
{
    // Ends playback or recording first, because both work on m_text, which is replaced below. If
    // the file cannot be opened the text becomes empty.
    Stop();
    FileStream file(fileName, location | FileFlags::Read);
    if (!file.IsOpen())
        host::LogFormat(host::LogLevel::Error, "dravo", "cannot open the macro %s", fileName.c_str());
    m_fileName = fileName;
    m_text = file.ReadAll();
}

void Macro::Play()
{
    // Resuming keeps the read position and the remaining wait; only a start from Idle resets them.
    // Calls while playing or recording do nothing.
    if (m_state == State::Paused)
    {
        m_state = State::Playing;
        Notify(Notice::Resumed);
    }
    else if (m_state == State::Idle)
    {
        m_state = State::Playing;
        m_readPosition = 0;
        m_wait = 0;
        m_frame = 0;
        m_totalFrames = SumMarkers(m_text);
        Notify(Notice::Started);
    }
}

void Macro::Pause()
{
    if (m_state == State::Playing)
        m_state = State::Paused;
}

void Macro::Record(const std::vector<int>& types)
{
    Stop();
    m_state = State::Recording;
    m_text.clear();
    m_wait = 0;
    m_eventsThisFrame = 0;
    // The highest priority lets the macro see events before a receiver of lower priority can
    // consume them.
    m_events.AddEventReceiver(this, INT_MAX, types);
}

void Macro::Stop()
{
    // The state is Idle before any callback runs, so a callback that calls Stop again causes no
    // second notice.
    const State previous = std::exchange(m_state, State::Idle);
    if (previous == State::Recording)
    {
        // Keeps the idle frames at the end of a recording, which no event would otherwise write
        // down.
        if (m_eventsThisFrame == 0)
            WriteMarker();
        m_events.RemoveEventReceiver(this);
        Notify(Notice::RecordingEnded);
    }
    else if (previous != State::Idle)
        Notify(Notice::Stopped);
}

void Macro::Update()
{
    // Counts a frame without events and clears the event counter for the next frame.
    if (m_state == State::Recording && std::exchange(m_eventsThisFrame, 0) == 0)
        ++m_wait;
    if (m_state != State::Playing)
        return;

    ++m_frame;
    if (m_wait >= 1)
        --m_wait;
    else
        PlayFrame();
}

bool Macro::OnEvent(const CoreEvent& event)
{
    // Only the first event of a frame writes a marker; later ones follow under it.
    if (m_eventsThisFrame++ == 0)
        WriteMarker();

    // How the event travelled is no part of the recording.
    CoreEvent::DataType copy(event, std::max(m_events.GetSize(event.type), sizeof event));
    copy.Get().flags = 0;
    m_text += AppEventSerializer::WriteLine(copy.Get());
    // Returning false lets the event travel on to the other receivers.
    return false;
}

// Sends events up to the next marker. The end of the text and an unreadable line both end
// playback, with ReachedEnd reported before Stopped.
void Macro::PlayFrame()
{
    while (const auto line = NextLine(m_text, m_readPosition))
    {
        if (const auto count = ReadMarker(*line))
        {
            m_wait = *count;
            return;
        }
        auto event = AppEventSerializer::ReadLine(*line);
        if (!event)
        {
            host::Log(host::LogLevel::Error, "dravo", m_fileName + ": cannot read the line: " + *line);
            break;
        }
        m_events.SendEvent(event->Get());
    }
    Notify(Notice::ReachedEnd);
    Stop();
}

void Macro::WriteMarker()
{
    // Two idle frames since the last event give a count of 3, the extra one being the current
    // frame.
    const int count = std::exchange(m_wait, 0) + 1;
    m_text += std::string(kMarkerName) + ' ' + std::to_string(kMarkerType) + ' ' + std::to_string(count) + '\n';
}

void Macro::Notify(Notice notice)
{
    for (const EventCallback& callback : m_callbacks)
        callback(*this, notice);
}

}  // namespace dravo
