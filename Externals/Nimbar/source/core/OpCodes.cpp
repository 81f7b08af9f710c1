#include "nimbar/core/OpCodes.h"

#include "host/Clock.h"

namespace nimbar
{

namespace
{

constexpr int32_t kBlockSize = 500;
constexpr int32_t kFirstBlock = 500;
constexpr int32_t kLastBlock = 7500;

/// The slot of each block from 1000 on, in block order.
constexpr int32_t kSlotOfBlock[] = {
    kSlotStorage,      // 1000
    kSlotFeeds,        // 1500
    kSlotLeaderboard,  // 2000
    kSlotAuth,         // 2500
    kSlotLocator,      // 3000
    kSlotMessage,      // 3500
    kSlotSocial,       // 4000
    kSlotAsset,        // 4500
    kSlotLottery,      // 5000
    kSlotMatchmaker,   // 5500
    kSlotVoice,        // 6000
    kSlotConfig,       // 6500
    kSlotAlert,        // 7000
    kSlotSchedule,     // 7500
};

}  // namespace

int GetOpCodeRange(int32_t code)
{
    if (code < kFirstBlock)
        return -1;
    if (code >= kLastBlock)
        return kLastBlock;
    return code / kBlockSize * kBlockSize;
}

int OpCodeToServiceIndex(int32_t code)
{
    const int range = GetOpCodeRange(code);
    if (range < 2 * kBlockSize)
        return kSlotGeneral;
    return kSlotOfBlock[range / kBlockSize - 2];
}

int64_t GetTimeMilliseconds()
{
    return host::CalendarMicroseconds() / 1000;
}

int64_t GetTimeSeconds()
{
    return host::CalendarSeconds();
}

}  // namespace nimbar
