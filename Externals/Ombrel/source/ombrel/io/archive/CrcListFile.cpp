#include "ombrel/io/archive/CrcListFile.h"

#include <array>
#include <sstream>
#include <string_view>

namespace ombrel::io
{
namespace
{

constexpr std::string_view kTrailer = "ENDCRC";

/// Subtracts a running value from each byte; the value then moves on by the last three results.
std::string unscramble(std::span<const uint8_t> bytes, int64_t key)
{
    std::string text(bytes.size(), '\0');
    std::array<int8_t, 3> recent{};
    int64_t running = key;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const size_t phase = i % recent.size();
        int64_t plain = static_cast<int8_t>(bytes[i]) - running;
        if (plain < 0)
            plain += 256;
        text[i] = static_cast<char>(plain);
        recent[phase] = static_cast<int8_t>(plain);

        const int64_t drift = (plain % 2) * (plain / 2) % key;
        running = (running + drift * (int64_t(phase) - 1) + (recent[0] + recent[1] + recent[2]) / 3) % 256;
        if (running < 0)
            running += 256;
    }
    return text;
}

}  // namespace

std::optional<std::vector<SCrcRecord>> parseCrcListFile(std::span<const uint8_t> bytes, int32_t key)
{
    if (key == 0)
        return std::nullopt;
    const std::string text = unscramble(bytes, key);
    if (!text.ends_with(kTrailer))
        return std::nullopt;

    std::vector<SCrcRecord> records;
    std::istringstream fields(text.substr(0, text.size() - kTrailer.size()));
    for (std::string label; fields >> label;)
    {
        std::string path;
        int64_t crc = 0;  // it may be written signed or unsigned
        if (!(fields >> path >> crc))
            return std::nullopt;
        records.push_back({path, static_cast<uint32_t>(crc)});
    }
    return records;
}

}  // namespace ombrel::io
