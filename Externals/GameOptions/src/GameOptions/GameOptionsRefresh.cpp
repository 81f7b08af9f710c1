/*
 * Sends the device and tweak reports and fetches a newer profile file, a little each frame.
 * `RegisterDeviceSpecs` drives a state machine: reports, ETag request, comparison with the saved
 * ETag, asset request, saving. While a request runs the frame only waits; `OnAssetRequestDone`
 * stores the answer and moves the state on, and that atomic state hands the received texts from
 * the request's thread to the frame. A downloaded file takes effect at a later `init`. A failed
 * request ends the refresh, since nothing leads out of STATE_DONE.
 */
#include "GameOptions/FileHelpers.h"
#include "GameOptions/GameOptions.h"
#include "GameOptions/Log.h"
#include "GameOptions/PerformanceCounter.h"
#include "trevik/TrackingManager.h"

#include <array>
#include <sstream>

namespace
{

constexpr int32_t kDeviceSpecsEvent = 119453;
constexpr int32_t kSliderUpdateEvent = 119455;
constexpr const char* kAssetName = "GameOptions";
// The existence of this file marks the installation as reported; under another name the device
// report would go out once more.
constexpr const char* kSpecsFile = "dyanmicSpecs.t";
constexpr const char* kSlidersFile = "sliderUpdates.t";
// `init` uses this file and the next one too, so the names have to agree there and here.
constexpr const char* kEtagFile = "GameOptionsEtag.t";
constexpr const char* kSavedFile = "GameOptions_saved.json";
// Also the order of the numbers in the slider file, so changing it would misread files already
// saved.
constexpr std::array kTypes = {GO::ProfileType::MEM, GO::ProfileType::CPU, GO::ProfileType::GPU, GO::ProfileType::CC};

GO::AssetSource* g_assets = nullptr;
GO::ReportSink g_sink;

}  // namespace

void GameOptions::SetAssetSource(GO::AssetSource* source)
{
    g_assets = source;
}

void GameOptions::SetReportSink(GO::ReportSink sink)
{
    g_sink = std::move(sink);
}

bool GameOptions::IsReportingReady()
{
    if (g_sink.isReady)
        return g_sink.isReady();
    const trevik::TrackingManager* tracking = trevik::TrackingManager::FindInstance();
    return tracking && tracking->IsInitialized();
}

void GameOptions::Report(int32_t eventId, std::span<const trevik::EventValue> values)
{
    if (!IsReportingReady())
        return;
    if (g_sink.addEvent)
        g_sink.addEvent(eventId, values);
    else
        trevik::TrackingManager::GetInstance().AddEvent(eventId, values);
}

void GameOptions::StartPerformanceCounter()
{
    if (PerformanceCounter* counter = PerformanceCounter::FindInstance())
        counter->startRecording();
}

void GameOptions::StopPerformanceCounter()
{
    // Only a running measurement is stopped, so a stop without a start reports nothing.
    if (PerformanceCounter* counter = PerformanceCounter::FindInstance(); counter && counter->IsRecording())
        counter->stopRecording();
}

std::string GameOptions::SaveFilePath(const char* name) const
{
    return m_paths.saveFolder + "/" + name;
}

void GameOptions::RegisterDeviceSpecs()
{
    switch (GetRefreshState())
    {
    case GO::STATE_INIT: m_refreshState.store(GO::STATE_SEND_DEVICE_SPECS, std::memory_order_release); break;
    case GO::STATE_SEND_DEVICE_SPECS:
    case GO::STATE_SEND_PROFILE_SLIDER:
    case GO::STATE_REQUEST_ETAG:
        // The state is read anew for each step, as each stores the next one. With tracking and
        // asset service both ready, a single frame sends what is due of both reports and asks for
        // the ETag. Without tracking the reports are passed over and the ETag is still asked for.
        if (GetRefreshState() == GO::STATE_SEND_DEVICE_SPECS && IsReportingReady())
            SendDeviceSpecs();
        if (GetRefreshState() == GO::STATE_SEND_PROFILE_SLIDER && IsReportingReady())
            SendProfileSliders();
        RequestOptions(false);
        break;
    case GO::STATE_CHECK_ETAG: {
        const std::string path = SaveFilePath(kEtagFile);
        // With no saved ETag the received one is compared with the empty text, so a first download
        // is not held up by the missing file.
        const std::string saved = FileManager::fileExists(path) ? FileManager::readFile(path) : std::string();
        m_refreshState.store(m_receivedEtag == saved ? GO::STATE_DONE : GO::STATE_REQUEST_ASSET,
                             std::memory_order_release);
        break;
    }
    case GO::STATE_REQUEST_ASSET: RequestOptions(true); break;
    case GO::STATE_SAVE_ASSET:
        GO::Print("Saving JSON file");
        // The ETag is written after the asset: if the run ends between the two, the old ETag
        // remains, differs again next time and the asset is fetched once more.
        FileManager::saveFile(SaveFilePath(kSavedFile), m_receivedText);
        FileManager::saveFile(SaveFilePath(kEtagFile), m_receivedEtag);
        m_receivedText.clear();
        m_receivedEtag.clear();
        m_refreshState.store(GO::STATE_DONE, std::memory_order_release);
        break;
    // The waiting states are left by the request's callback, and STATE_DONE is final.
    default: break;
    }
    if (PerformanceCounter* counter = PerformanceCounter::FindInstance())
        counter->Tick();
}

void GameOptions::SendDeviceSpecs()
{
    const std::string marker = SaveFilePath(kSpecsFile);
    if (!FileManager::fileExists(marker))
    {
        GO::Print("TRACKING: Registering Device Specs");
        const GO::CDeviceProperties& device = m_device;
        // The values go without their keys, so their order is the event's layout.
        const trevik::EventValue values[] = {
            trevik::EventValue(device.GetText("DEVICE_ID")), trevik::EventValue(device.GetText("GPU")),
            trevik::EventValue(device.GetInt("H")),          trevik::EventValue(device.GetText("MANUF")),
            trevik::EventValue(device.GetInt("CPUFMAX")),    trevik::EventValue(device.GetText("MODEL")),
            trevik::EventValue(device.GetInt("CORES")),      trevik::EventValue(device.GetInt("MEM_T")),
            trevik::EventValue(device.GetInt("W"))};
        Report(kDeviceSpecsEvent, values);
        FileManager::saveFile(marker, "sent");
    }
    m_refreshState.store(GO::STATE_SEND_PROFILE_SLIDER, std::memory_order_release);
}

void GameOptions::SendSliderUpdate(GO::ProfileType type)
{
    // The profile is the one in use after the tweak, and empty when none fits the device.
    const trevik::EventValue values[] = {trevik::EventValue(m_device.GetText("CLIENT_ID")),
                                         trevik::EventValue(m_configVersion),
                                         trevik::EventValue(m_device.GetText("DEVICE_ID")),
                                         trevik::EventValue(GetSelectedProfile(GO::GetProfileTypeName(type)))};
    Report(kSliderUpdateEvent, values);
}

void GameOptions::SendProfileSliders()
{
    // None, Lower and Higher are 0, 1 and 2 here and in the file; a type without an entry counts
    // as None.
    const auto tweakOf = [this](GO::ProfileType type) {
        const auto found = m_tweaks.find(GO::GetProfileTypeName(type));
        return found == m_tweaks.end() ? 0 : static_cast<int32_t>(found->second);
    };
    const std::string path = SaveFilePath(kSlidersFile);
    const bool remembered = FileManager::fileExists(path);
    bool changed = false;
    // A saved "0 0 2 0" against the current tweaks 0 1 2 0 differs only in the second number: CPU
    // is reported, the others are skipped, and "0 1 2 0" is saved.
    if (remembered)
    {
        const std::string text = FileManager::readFile(path);
        GO::Print("STATE_SEND_PROFILE_SLIDER: Saved slider update %s", text.c_str());
        std::istringstream numbers(text);
        for (const GO::ProfileType type : kTypes)
        {
            // A value that cannot be read counts as changed, so that the file is written whole again.
            int32_t before = 0;
            // A failed read leaves the stream failed, so from an unreadable number on the
            // remaining types count as changed too.
            const bool read = static_cast<bool>(numbers >> before);
            if (read && before == tweakOf(type))
                continue;
            const std::string profile = GetSelectedProfile(GO::GetProfileTypeName(type));
            GO::Print("STATE_SEND_PROFILE_SLIDER TRACKING: Registering slider update tracker for %s (%d) -> %s",
                      GO::GetProfileTypeName(type), before, profile.c_str());
            SendSliderUpdate(type);
            changed = true;
        }
    }
    else
    {
        // With nothing to compare, None is taken as the starting point and only real tweaks are
        // reported.
        for (const GO::ProfileType type : kTypes)
        {
            if (tweakOf(type) == 0)
                continue;
            const std::string profile = GetSelectedProfile(GO::GetProfileTypeName(type));
            GO::Print("STATE_SEND_PROFILE_SLIDER TRACKING: Registering slider update tracker for %s -> %s",
                      GO::GetProfileTypeName(type), profile.c_str());
            SendSliderUpdate(type);
        }
    }
    // The first run writes the file even when the tweaks are all None, so that later runs have
    // something to compare with.
    if (changed || !remembered)
    {
        std::string text;
        for (const GO::ProfileType type : kTypes)
            text += (text.empty() ? "" : " ") + std::to_string(tweakOf(type));
        FileManager::saveFile(path, text);
        GO::Print("STATE_SEND_PROFILE_SLIDER: Saving slider update %s", text.c_str());
    }
    m_refreshState.store(GO::STATE_REQUEST_ETAG, std::memory_order_release);
}

void GameOptions::RequestOptions(bool asset)
{
    // The ETag is asked for even while the reports wait for the tracking library; they are then left to a later run.
    const GO::RefreshState state = GetRefreshState();
    // Relies on the numeric order of `RefreshState`: the values 1 to 3 may ask for the ETag.
    const bool due = asset ? state == GO::STATE_REQUEST_ASSET
                           : state >= GO::STATE_SEND_DEVICE_SPECS && state <= GO::STATE_REQUEST_ETAG;
    // The state stays as it is, so the next frame tries again.
    if (!due || !g_assets || !g_assets->IsReady())
        return;
    const int32_t opCode = asset ? kAssetOpCode : kEtagOpCode;
    // Holds a bare `this`: the instance has to outlive the request.
    auto done = [this, opCode](int32_t result, std::string text) { OnAssetRequestDone(opCode, result, text); };
    // The request may end before the call returns: the waiting state is set first.
    m_refreshState.store(asset ? GO::STATE_WAIT_ASSET : GO::STATE_WAIT_ETAG, std::memory_order_release);
    const int32_t started = asset ? g_assets->RequestAsset(kAssetName, done) : g_assets->RequestEtag(kAssetName, done);
    // A request that did not start calls nothing back, so the waiting state has to be ended here.
    if (started != 0)
    {
        GO::Print(asset ? "Error starting GetAsset task for %s" : "Error starting GetAssetETag task for %s",
                  kAssetName);
        m_refreshState.store(GO::STATE_DONE, std::memory_order_release);
    }
}

void GameOptions::OnAssetRequestDone(int32_t opCode, int32_t result, const std::string& text)
{
    if (opCode == kEtagOpCode)
    {
        if (result != 0)
        {
            GO::Print("Problem obtaining ETag for '%s'", kAssetName);
            m_refreshState.store(GO::STATE_DONE, std::memory_order_release);
            return;
        }
        // The text is stored before the state, whose release store makes it visible to the frame
        // that reads the new state. The other way round, the frame could compare a half-written
        // ETag.
        m_receivedEtag = text;
        m_refreshState.store(GO::STATE_CHECK_ETAG, std::memory_order_release);
    }
    else if (opCode == kAssetOpCode)
    {
        if (result != 0)
        {
            GO::Print("Problem downloading asset for '%s'", kAssetName);
            m_refreshState.store(GO::STATE_DONE, std::memory_order_release);
            return;
        }
        // Text first and state last, for the same reason as with the ETag.
        m_receivedText = text;
        m_refreshState.store(GO::STATE_SAVE_ASSET, std::memory_order_release);
    }
}
