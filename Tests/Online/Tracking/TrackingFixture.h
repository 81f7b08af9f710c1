#pragma once

#include "Support/TestFiles.h"

#include <trevik/TrackingManager.h>
#include <trevik/TrevikEventWrapper.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tracking_test
{

inline constexpr const char* kClientId = "TEST:1234:1.2.0:ios:appstore";

/// Events of our own beside the built-in ones: a race result, a purchase whose amounts are summed, a lap counted
/// in threes and a switched-off event.
inline constexpr const char* kSetup = R"({"events":{
    "1000":{"name":"race","params":[{"p":"car"},{"p":"laps"},{"p":"place"},{"p":"time"}]},
    "1001":{"name":"buy","params":[{"p":"amount","batching":1},{"p":"item"}],"batch_size":5},
    "1002":{"name":"lap","params":[{"p":"n"}],"batch_size":3},
    "1003":{"name":"off","params":[],"dis":1}
}})";

/// A fresh manager whose files lie in a folder of their own.
class TrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trevik::TrackingManager::DestroyInstance();
        trevik::TrevikEventWrapper* wrapper = trevik::TrevikEventWrapper::GetInstance();
        wrapper->m_readOffset = 0;
        wrapper->m_currentEvent = Json::Value();
        trevik::TrackingManager& manager = Manager();
        manager.SetBaseDirectory(m_home.Path().string());
        ASSERT_EQ(manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup)), 0);
        manager.SetOffline(false);
        manager.m_syncNeeded = false;  // nothing was sent before
        // Start from an empty store: the launch event of the set-up is tested on its own.
        manager.ResetEventFiles();
        manager.SetToken(0);
        Wrapper().m_token = 0;
    }

    void TearDown() override { trevik::TrackingManager::DestroyInstance(); }

    static trevik::TrackingManager& Manager() { return trevik::TrackingManager::GetInstance(); }
    static trevik::TrevikEventWrapper& Wrapper() { return *trevik::TrevikEventWrapper::GetInstance(); }
    std::filesystem::path File(const char* name) const { return m_home / name; }

    test::TempDir m_home;
};

/// One framed record of an event file.
struct StoredRecord
{
    uint32_t size = 0;
    uint32_t crc = 0;
    std::string payload;
    size_t offset = 0;  ///< of the size field
};

inline std::vector<StoredRecord> SplitRecords(const std::string& bytes)
{
    std::vector<StoredRecord> records;
    size_t at = 0;
    auto u32 = [&](size_t p) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[p])) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 3])) << 24;
    };
    while (at + 8 <= bytes.size())
    {
        StoredRecord record;
        record.offset = at;
        record.size = u32(at);
        record.crc = u32(at + 4);
        if (at + 8 + record.size > bytes.size())
            break;
        record.payload = bytes.substr(at + 8, record.size);
        records.push_back(record);
        at += 8 + record.size;
    }
    return records;
}

}  // namespace tracking_test
