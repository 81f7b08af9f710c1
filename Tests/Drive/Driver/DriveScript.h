#pragma once

#include <optional>
#include <string>
#include <vector>

/// One line of a drive script.
struct DriveCommand
{
    enum class Kind
    {
        Frames,        ///< `frames N`
        WaitState,     ///< `wait-state ID [LIMIT]`
        Tap,           ///< `tap X Y`, fractions of the window
        Drag,          ///< `drag X Y X2 Y2 N`: a finger moved from one point to the other over N frames
        Press,         ///< `press NAME`
        WaitClip,      ///< `wait-clip NAME [LIMIT]`: until a menu clip of that name is visible
        KeyDown,       ///< `key-down KEY`, by SDL's name
        KeyUp,         ///< `key-up KEY`
        Type,          ///< `type TEXT`: the rest of the line, typed into the keyboard's field
        Autopilot,     ///< `autopilot on|off`
        AdvanceClock,  ///< `advance-clock SECONDS`
        Screenshot,    ///< `screenshot FILE`
        Dump,          ///< `dump`
        Expect,        ///< `expect FIELD OP VALUE`
        WaitUntil,     ///< `wait-until FIELD OP VALUE [LIMIT]`
        Opponents,     ///< `opponents N`: every later race loads with N opponents
        Focus,         ///< `focus lost|gained`: the window loses or gains the focus
        WaitOnline,    ///< `wait-online STATE [LIMIT]`: idle, ready, initialising or failed, as the log-in stands
        Emitters,      ///< `emitters on|off`: the engine's emitters of the scenes loaded now, shown or hidden
        Online,        ///< `online ACTION [ARGUMENT]`: a challenge, inbox or team action, as the menus call it
        Buttons,       ///< `buttons`: one line of JSON naming the visible menu buttons
        KeepVersions,  ///< `keep-versions FILE FOLDER`: from now on each version of the game's file FILE that the game
                       ///< writes is copied to FOLDER as FILE.1, FILE.2, ...
    };

    static constexpr int kDefaultWaitLimit = 20000;  ///< frames

    Kind kind = Kind::Frames;
    int line = 0;      ///< from 1
    std::string text;  ///< the line as written
    int count = 0;     ///< frames, a state id, a log-in state, or seconds
    int limit = kDefaultWaitLimit;
    float x = 0.0f;
    float y = 0.0f;
    float x2 = 0.0f;  ///< where a drag ends
    float y2 = 0.0f;
    bool on = false;       ///< autopilot on, focus gained, emitters on
    std::string name;      ///< key, clip, file, field, typed text or online action
    std::string argument;  ///< of an online action, the rest of its line; the folder of kept versions
    std::string op;        ///< "==", "<" or ">"
    double value = 0.0;
};

struct DriveScript
{
    std::vector<DriveCommand> commands;
    std::string error;  ///< the first line that does not parse, with its number; empty when all do

    /// Blank lines and those starting with '#' are skipped.
    static DriveScript Parse(const std::string& text);
};
