// The tracking library's offline store as a new run finds it: the event files, the markers, the time and session
// data, the batched events, the pending error events and the debug log's settings, read as the store opens; then the
// send cycle packs the stored events and hands each package to a service whose reply is part of the input.
//
// Input: the files, in the order of `kStoreFiles`, each after the file separator; a missing file is not written.
// After them, the service's reply: its first byte chooses the HTTP status of `kStatuses`, the rest is its body.

#include "Fuzz/Support/FuzzInput.h"
#include "Online/Tracking/FakeTrackingService.h"

#include <trevik/ErrorEventManager.h>
#include <trevik/TrackingManager.h>
#include <trevik/TrevikEventWrapper.h>

#include <host/Clock.h>

#include <fstream>

namespace
{

constexpr const char* kClientId = "FUZZ:1234:1.2.0:ios:appstore";
constexpr const char* kSetup = R"({"events":{
    "1000":{"name":"race","params":[{"p":"car"},{"p":"laps"}]},
    "1001":{"name":"buy","params":[{"p":"amount","batching":1},{"p":"item"}],"batch_size":5}
}})";

constexpr const char* kStoreFiles[] = {
    "r_ev.dat",          "w_ev.dat",     "tracking_markers.dat",
    "aux_file_data.dat", "ses_info.dat", "tracking_batchable_events",
    "error_events.dat",  "QADEBUG.txt",
};
constexpr size_t kStoreFileCount = std::size(kStoreFiles);
constexpr int32_t kStatuses[] = {200, 200, 400, 404, 500, 503, 0, 204};
constexpr int kFrames = 64;
constexpr uint64_t kFrameMs = 4000;

host::ManualClock* g_clock = nullptr;

void SetUp()
{
    g_clock = new host::ManualClock;
}

void Read(std::string_view input)
{
    const auto files = fuzz::SplitFiles(input);
    const std::filesystem::path folder = fuzz::ScratchFolder() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (size_t index = 0; index < kStoreFileCount && index < files.size(); ++index)
        std::ofstream(folder / kStoreFiles[index], std::ios::binary)
            .write(files[index].data(), static_cast<std::streamsize>(files[index].size()));

    const std::string_view reply = fuzz::FileAt(files, kStoreFileCount);
    const auto state = std::make_shared<tracking_test::FakeTransportState>();
    state->responder = [reply](const tracking_test::PostedRequest&) {
        const int32_t status = reply.empty() ? 200 : kStatuses[static_cast<uint8_t>(reply[0]) % std::size(kStatuses)];
        return trevik::HttpTransport::Reply{status, std::string(reply.empty() ? reply : reply.substr(1))};
    };

    trevik::TrackingManager::DestroyInstance();
    trevik::TrevikEventWrapper* wrapper = trevik::TrevikEventWrapper::GetInstance();
    wrapper->m_readOffset = 0;
    wrapper->m_currentEvent = Json::Value();
    // The services of one input only: a time asked for and never answered must not reach the next input's manager.
    tracking_test::FakeServices services;
    trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
    manager.SetBaseDirectory(folder.string());
    if (manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup)) == 0)
    {
        manager.SetServices(&services);
        manager.SetTransport(std::make_unique<tracking_test::FakeTransport>(state));
        for (int frame = 0; frame < kFrames; ++frame)
        {
            g_clock->AdvanceMilliseconds(kFrameMs);
            services.Deliver();
            manager.Update();
        }
        manager.SaveCollectedBatchableEvents();
        manager.SetServices(nullptr);
    }
    trevik::TrackingManager::DestroyInstance();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
