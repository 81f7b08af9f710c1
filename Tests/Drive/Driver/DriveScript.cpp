/*
 * Turns the text of a drive script into a list of commands, stopping at the first line that does
 * not parse. Parse splits the text into lines, looks each line's first word up in a table of
 * kinds, and hands the rest of that line, as a word stream, to ReadArguments. The small readers
 * below share that stream, each taking the next words from it, so the order of calls is the order
 * of the arguments.
 */
#include "Drive/Driver/DriveScript.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace
{

using Kind = DriveCommand::Kind;

// A new command needs an entry here and a case in ReadArguments; without the entry, Parse reports
// its keyword as unknown.
const std::map<std::string, Kind> kKinds = {
    {"frames", Kind::Frames},
    {"wait-state", Kind::WaitState},
    {"tap", Kind::Tap},
    {"drag", Kind::Drag},
    {"press", Kind::Press},
    {"wait-clip", Kind::WaitClip},
    {"key-down", Kind::KeyDown},
    {"key-up", Kind::KeyUp},
    {"type", Kind::Type},
    {"autopilot", Kind::Autopilot},
    {"advance-clock", Kind::AdvanceClock},
    {"screenshot", Kind::Screenshot},
    {"dump", Kind::Dump},
    {"expect", Kind::Expect},
    {"wait-until", Kind::WaitUntil},
    {"opponents", Kind::Opponents},
    {"focus", Kind::Focus},
    {"wait-online", Kind::WaitOnline},
    {"emitters", Kind::Emitters},
    {"online", Kind::Online},
    {"buttons", Kind::Buttons},
    {"keep-versions", Kind::KeepVersions},
};

/// The online manager's log-in states by name.
const std::map<std::string, int> kLoginStates = {{"idle", 0}, {"ready", 1}, {"initialising", 2}, {"failed", 3}};

// Consumes a word when there is one, so it has to be the last check on a line.
bool AtEnd(std::istringstream& words)
{
    std::string rest;
    return !(words >> rest);
}

// Accepts whole decimal numbers from 0 to 100000000 and leaves `value` untouched on failure.
bool ParseInt(const std::string& word, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // Trailing characters fail, so "12a" is refused. A number too big for long comes back from
    // strtol as the largest long, which the upper bound also catches, so the cast to int cannot
    // overflow.
    if (*end != '\0' || parsed < 0 || parsed > 100'000'000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ReadInt(std::istringstream& words, int& value)
{
    std::string word;
    return words >> word && ParseInt(word, value);
}

/// A waiting line's last argument, the frames that it waits at most, which may be left out.
bool ReadLimit(std::istringstream& words, int& limit)
{
    std::string word;
    // With no word left, `limit` keeps the default that the command was built with.
    if (!(words >> word))
        return true;
    return ParseInt(word, limit) && AtEnd(words);
}

bool ReadFraction(std::istringstream& words, float& value)
{
    std::string word;
    if (!(words >> word))
        return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    // "nan" is refused too, since both comparisons are false for it.
    return *end == '\0' && value >= 0.0f && value <= 1.0f;
}

/// One of two words, and nothing after it; `on` tells which.
bool ReadSwitch(std::istringstream& words, const char* onWord, const char* offWord, bool& on)
{
    std::string word;
    if (!(words >> word) || (word != onWord && word != offWord))
        return false;
    on = word == onWord;
    return AtEnd(words);
}

/// False when the arguments do not fit the command.
bool ReadArguments(DriveCommand& command, std::istringstream& words)
{
    switch (command.kind)
    {
    case Kind::Frames:
    case Kind::Opponents:
    case Kind::AdvanceClock: return ReadInt(words, command.count) && AtEnd(words);
    case Kind::WaitState: return ReadInt(words, command.count) && ReadLimit(words, command.limit);
    case Kind::Tap: return ReadFraction(words, command.x) && ReadFraction(words, command.y) && AtEnd(words);
    case Kind::Drag:
        // The && chain reads from left to right and stops at the first bad word. A drag over 0
        // frames is refused, though `frames 0` passes.
        return ReadFraction(words, command.x) && ReadFraction(words, command.y) && ReadFraction(words, command.x2) &&
               ReadFraction(words, command.y2) && ReadInt(words, command.count) && command.count > 0 && AtEnd(words);
    case Kind::Press:
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::Screenshot: return static_cast<bool>(words >> command.name) && AtEnd(words);
    case Kind::WaitClip: return static_cast<bool>(words >> command.name) && ReadLimit(words, command.limit);
    // Skips the blanks after the keyword, then keeps the text's inner and trailing spaces; a line
    // without text fails.
    case Kind::Type: std::getline(words >> std::ws, command.name); return !command.name.empty();
    case Kind::Autopilot: return ReadSwitch(words, "on", "off", command.on);
    case Kind::Focus: return ReadSwitch(words, "gained", "lost", command.on);
    case Kind::Emitters: return ReadSwitch(words, "on", "off", command.on);
    case Kind::Dump:
    case Kind::Buttons: return AtEnd(words);
    case Kind::KeepVersions: return static_cast<bool>(words >> command.name >> command.argument) && AtEnd(words);
    case Kind::Online:
        if (!(words >> command.name))
            return false;
        // The argument may be absent: the read then fails, `argument` stays empty and the line
        // still counts as good.
        std::getline(words >> std::ws, command.argument);
        return true;
    case Kind::WaitOnline: {
        std::string state;
        if (!(words >> state))
            return false;
        const auto found = kLoginStates.find(state);
        if (found == kLoginStates.end())
            return false;
        // `wait-online ready 500` gives count 1, name "ready" and limit 500.
        command.count = found->second;
        command.name = state;
        return ReadLimit(words, command.limit);
    }
    case Kind::Expect:
    case Kind::WaitUntil: {
        std::string value;
        // Words split only at blanks, so the operator needs spaces around it: `wait-until speed >
        // 12.5 300` gives value 12.5 and limit 300, while `speed>12.5` is one word and fails.
        if (!(words >> command.name >> command.op >> value) ||
            (command.op != "==" && command.op != "<" && command.op != ">"))
            return false;
        char* end = nullptr;
        command.value = std::strtod(value.c_str(), &end);
        if (*end != '\0')
            return false;
        return command.kind == Kind::Expect ? AtEnd(words) : ReadLimit(words, command.limit);
    }
    }
    return false;
}

}  // namespace

// On failure `error` is set and `commands` still holds the lines before the bad one, so check
// `error` before running them.
DriveScript DriveScript::Parse(const std::string& text)
{
    DriveScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::istringstream words(line);
        std::string keyword;
        // Skipped lines still advance `number`, which keeps it equal to the line's place in the
        // text. A '#' counts only at the start of the first word; after a command it is read as an
        // argument.
        if (!(words >> keyword) || keyword.front() == '#')
            continue;

        DriveCommand command;
        command.line = number;
        command.text = line;
        const auto kind = kKinds.find(keyword);
        if (kind == kKinds.end())
        {
            script.error = "line " + std::to_string(number) + ": unknown command: " + line;
            return script;
        }
        command.kind = kind->second;
        if (!ReadArguments(command, words))
        {
            script.error = "line " + std::to_string(number) + ": bad arguments: " + line;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}
