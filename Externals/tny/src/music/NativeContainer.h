#pragma once

#include "decoders/WaveFormat.h"
#include "music/NativePlaylist.h"
#include "tny/StreamInterface.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tny
{

/// A piece of audio with its cue points, in frames. A pickup may precede the entry cue and a tail follow the exit cue.
struct Segment
{
    int EntryCue() const { return cues[1]; }
    int ExitCue() const { return cues[2]; }
    int EndCue() const { return cues.back(); }
    int LastCue(bool playToEnd) const { return playToEnd ? EndCue() : ExitCue(); }
    /// With the end cue.
    std::span<const int> CustomCues() const { return std::span(cues).subspan(3); }

    int offset = 0;  ///< bytes from the start of the file
    int size = 0;    ///< bytes
    int frameCount = 0;
    std::vector<int> cues{0};  ///< start, entry, exit, any custom ones, end
};

enum class SyncType : uint32_t
{
    Immediate = 0,
    NextCue = 4,
    NextCustomCue = 5,
    ExitCue = 6,
};

/// How the music moves from one state to another. Times are seconds.
struct TransitionRule
{
    bool keepPosition = false;  ///< the new segment goes on where the old one is
    SyncType sync = SyncType::Immediate;
    bool startFromBeginning = false;
    bool playToEnd = false;
    float fadeInLength = 0.0f;
    float fadeInOffset = 0.0f;  ///< from the point of synchronisation to the end of the fade-in
    float fadeOutLength = 0.0f;
    float fadeOutOffset = 0.0f;  ///< from the point of synchronisation to the start of the fade-out
};

struct Transition
{
    int rule = -1;
    bool restartPlaylist = true;
};

/// The tables of a `.tzq` file of interactive music. Once parsed, its indices and cues can be trusted.
struct NativeContainer
{
    /// Logs why it fails.
    static std::optional<NativeContainer> ParseFile(StreamCursorInterface& stream);

    /// Null when no rule leads from one state to the other.
    const Transition* FindTransition(int from, int to) const;

    WaveFormat format;
    std::vector<Segment> segments;
    std::vector<NativePlaylist> playlists;
    std::vector<int> statePlaylists;  ///< by state; never empty
    std::map<std::string, int, std::less<>> statesByName;
    std::vector<TransitionRule> rules;
    std::vector<std::vector<Transition>> transitions;  ///< by source state, then by target state
};

}  // namespace tny
