/*
 * Computes CRC-32 checksums from a 256-entry table built at compile time. Crc32 adds the start
 * value and the final inversion around Crc32Update, which can also run over data in pieces when
 * each result is passed on as the next running value.
 */
#include "trevik/Crc32.h"

#include "trevik/TrackingManager.h"

#include <array>

namespace trevik
{
namespace
{

constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n)
    {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32Update(uint32_t running, const void* bytes, size_t length)
{
    // Null is reported only if a manager already exists; Crc32 then yields ~0, 0xFFFFFFFF.
    if (!bytes)
    {
        if (TrackingManager* manager = TrackingManager::FindInstance())
            manager->ReportError(ErrorCode::CrcNoBuffer, 1, "%s", "");
        return 0;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        running = kTable[(running ^ p[i]) & 0xFF] ^ (running >> 8);
    return running;
}

uint32_t Crc32(const void* bytes, size_t length)
{
    return ~Crc32Update(0xFFFFFFFFu, bytes, length);
}

}  // namespace trevik
