/*
 * Converts a profile between memory and its save file: a version, a check value, a length-prefixed
 * JSON text, an event count and fixed-size event records. Reading goes through the enciphering
 * buffer and checks the header, checksum, sizes and JSON before it replaces the document and
 * events. Writing emits the same order and learns of failure when it closes the file.
 */
#include "Profile/Storage/SaveFile.h"

#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace
{

/// One race event's record as it lies in the file.
struct EventRecord
{
    int32_t id = 0;
    uint32_t bestMedal = 0;
    uint32_t reserved = 0;
    int32_t bestStars = 0;
    int32_t timesPlayed = 0;
    int32_t lastRank = 0;
    int32_t goldCount = 0;
    int32_t silverCount = 0;
    int32_t bronzeCount = 0;
    // A byte and not a bool, since a file may hold values other than 0 and 1; ConvertEvent tests
    // it against 0.
    uint8_t unlocked = 0;
    uint8_t filler[3] = {};
};
// Records are copied as raw bytes: nine 4-byte words, the flag and 3 filler bytes make 40. Another
// size would misplace the events in existing files.
static_assert(sizeof(EventRecord) == 40);

template <typename To, typename From>
To ConvertEvent(const From& from)
{
    // The values are matched by position, so both types must declare these members in this order.
    return {from.id,       from.bestMedal, from.reserved,    from.bestStars,   from.timesPlayed,
            from.lastRank, from.goldCount, from.silverCount, from.bronzeCount, from.unlocked != 0};
}

template <typename T>
bool ReadValue(T& value, IOManager::Handle& file)
{
    // An item size of 1 makes the result a byte count for plain and buffered files alike.
    return IOManager::Read(&value, 1, sizeof(value), file) == sizeof(value);
}

template <typename T>
void WriteValue(const T& value, IOManager::Handle& file)
{
    IOManager::Write(&value, 1, sizeof(value), file);
}

}  // namespace

std::optional<SaveFile::Problem> SaveFile::Read(const std::string& path)
{
    const auto damaged = [](const char* reason) { return Problem{Problem::Kind::Damaged, reason}; };
    const auto unreadable = [](const char* reason) { return Problem{Problem::Kind::Unreadable, reason}; };

    struct stat status = {};
    if (stat(path.c_str(), &status) != 0)
        return unreadable(std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return unreadable("it is not a plain file");
    // Cleared so that a failed open does not report an error left by an earlier call.
    errno = 0;
    IOManager::Handle file = IOManager::Open(path, "rb", true);
    if (!file)
        return unreadable(errno != 0 ? std::strerror(errno) : "it cannot be read");
    if (!ReadValue(version, file) || !ReadValue(checkValue, file))
        return damaged("it is cut short");
    if (version < kOldestVersion)
        return damaged("its version is too old");
    if (checkValue != IOManager::GetSaveChecksum(file))
        return damaged("its checksum does not match");

    // The checksum does not cover the text's length, so the sizes must be seen to add up.
    std::string text;
    uint32_t eventCount = 0;
    // The unread bytes must match exactly: 3 events need 120. The 64-bit product cannot wrap,
    // whatever count the file holds.
    if (!IOManager::ReadString(text, file) || !ReadValue(eventCount, file) ||
        IOManager::GetUnreadSize(file) != uint64_t{eventCount} * sizeof(EventRecord))
        return damaged("its sizes do not add up");

    Json::Value parsed;
    if (!cvwebtools::json::Parse(text, parsed) || !parsed.isObject())
        return damaged("it holds no JSON object");

    document = std::move(parsed);
    events.clear();
    for (EventRecord record; ReadValue(record, file);)
        events.push_back(ConvertEvent<PlayerProfile::EventData>(record));
    return std::nullopt;
}

bool SaveFile::Write(const std::string& path) const
{
    const std::string text = cvwebtools::json::Write(document);

    IOManager::Handle file = IOManager::Open(path, "wb", true);
    WriteValue(version, file);
    // Only holds the place: sealing the buffer overwrites this word with the payload's checksum.
    WriteValue(checkValue, file);
    IOManager::WriteString(text, file);
    WriteValue(static_cast<uint32_t>(events.size()), file);
    for (const PlayerProfile::EventData& event : events)
        WriteValue(ConvertEvent<EventRecord>(event), file);
    return IOManager::Close(file);
}
