/*
 * Forwards the public calls to the internal engine and owns the two threads that drive it, one for
 * emitters and one for data sources. Calls that take a handle look the object up in its registry
 * and act inside a lambda, so a handle that finds nothing leaves the preset result in place. Calls
 * on groups run under the engine mutex. With manual updates no thread is made, and the caller has
 * to run both update methods.
 */
#include "tny/TnyEngine.h"

#include "core/Singleton.h"
#include "engine/TnyEngineInternal.h"
#include "host/Clock.h"
#include "tny/Log.h"
#include "tny/System.h"
#include "tny/TnyThread.h"

#include <algorithm>

namespace tny
{
namespace
{

Singleton<TnyEngine> g_instance;

// Looks the name up once, then walks all emitters with the engine mutex held, so the groups cannot
// change during the walk. The action runs under that mutex too and should not take it again.
template <class Action>
void ForEachInGroup(TnyEngineInternal& engine, const char* name, Action action)
{
    engine.WithGroups([&](const GroupManager& groups) {
        const int group = groups.GetGroupId(name);
        engine.GetEmitters().ForEach([&](Emitter& emitter) {
            if (groups.IsInGroup(emitter.GetGroup(), group))
                action(emitter);
        });
    });
}

void Unpack(const Vector3& vector, float& x, float& y, float& z)
{
    x = vector.x;
    y = vector.y;
    z = vector.z;
}

}  // namespace

TnyEngine* TnyEngine::GetTnyEngine()
{
    return g_instance.Get();
}

void TnyEngine::DestroyTnyEngine()
{
    g_instance.Destroy();
}

TnyEngine::TnyEngine() : m_internal(std::make_unique<TnyEngineInternal>())
{
    SeedRandom(host::RandomSeed());
}

// The threads go first because their lambdas work on the internal engine. The bus manager goes
// last, after the emitters and the driver that the internal engine releases.
TnyEngine::~TnyEngine()
{
    m_emitterThread.reset();
    m_sourceThread.reset();
    m_internal.reset();
    MiniBusManager::DestroyInstance();
}

void TnyEngine::Initialize(Updates updates)
{
    // A second call changes nothing, not even the update mode chosen by the first.
    if (m_initialized)
    {
        LogAssertion("Tny already initialized");
        return;
    }
    m_initialized = true;
    m_internal->Initialize();
    if (updates == Updates::Manual)
        return;
    // Sets the starting point before the thread exists, so that the first step covers only the
    // time since this line.
    m_lastEmitterUpdate = GetTime();
    m_emitterThread = std::make_unique<TnyThread>([this] { UpdateEmittersThreaded(); }, "TnyEngine::UpdateEmitters");
    m_sourceThread = std::make_unique<TnyThread>([this] { UpdateSources(); }, "TnyEngine::UpdateSources");
}

void TnyEngine::UpdateEmittersThreaded()
{
    // One clock reading ends this step and begins the next, so the time spent in the pass itself
    // is not lost. Passes that start at 10.00 and 10.03 give the second a step of 0.03 seconds,
    // however long the first one took.
    const double now = GetTime();
    UpdateEmitters(static_cast<float>(now - m_lastEmitterUpdate));
    m_lastEmitterUpdate = now;
}

void TnyEngine::UpdateEmitters(float dt)
{
    m_internal->UpdateEmitters(dt);
}

void TnyEngine::UpdateSources()
{
    m_internal->UpdateSources();
}

void TnyEngine::Suspend()
{
    m_internal->Suspend();
}

void TnyEngine::Resume()
{
    m_internal->Resume();
}

bool TnyEngine::IsSuspended()
{
    return m_internal->IsSuspended();
}

int TnyEngine::AddPriorityBank(const PriorityBankParams& params)
{
    return m_internal->GetBanks().AddPriorityBank(params);
}

bool TnyEngine::ReconfigurePriorityBank(int bank, const PriorityBankParams& params)
{
    return m_internal->GetBanks().SetPriorityBank(bank, params);
}

int TnyEngine::GetPriorityBankIdFromName(const char* name)
{
    return m_internal->GetBanks().GetPriorityBankIdFromName(name);
}

int TnyEngine::AddGroup(const GroupParams& params)
{
    return m_internal->WithGroups([&](GroupManager& groups) { return groups.AddGroup(params); });
}

bool TnyEngine::ReconfigureGroup(int group, const GroupParams& params)
{
    return m_internal->WithGroups([&](GroupManager& groups) { return groups.ReconfigureGroup(group, params); });
}

int TnyEngine::GetGroupId(const char* name)
{
    return m_internal->WithGroups([&](GroupManager& groups) { return groups.GetGroupId(name); });
}

void TnyEngine::SetMasterGain(float gain)
{
    if (gain < 0.0f)
        Log(kLogNotice, "Trying to set master group gain lower than 0, set to 0");
    else if (gain > 1.0f)
        Log(kLogNotice, "Trying to set master group gain higher than 1, set to 1");
    // Values outside the range are logged and still applied after clamping: 1.5 becomes 1 and -0.2
    // becomes 0. The change fades in over the default time.
    m_internal->WithGroups([&](GroupManager& groups) {
        groups.SetVolume(kMasterGroup, std::clamp(gain, 0.0f, 1.0f), kDefaultFadeSeconds);
    });
}

float TnyEngine::GetMasterGain()
{
    return m_internal->WithGroups([](GroupManager& groups) { return groups.GetVolume(kMasterGroup); });
}

void TnyEngine::SetGroupVolume(const char* name, float volume, float fade)
{
    // The id is needed for the log messages, so it is fetched in a separate, earlier hold of the
    // mutex than the one that sets the volume.
    const int group = GetGroupId(name);
    if (volume < 0.0f)
        Log(kLogNotice, "Trying to set groups %d gain lower than 0, set to 0\n", group);
    else if (volume > 1.0f)
        Log(kLogNotice, "Trying to set groups %d gain higher than 1, set to 1\n", group);
    m_internal->WithGroups(
        [&](GroupManager& groups) { groups.SetVolume(group, std::clamp(volume, 0.0f, 1.0f), fade); });
}

float TnyEngine::GetGroupVolume(const char* name)
{
    // Lookup and read share one hold of the mutex. The lambda asks the group manager for the id,
    // since this class's own GetGroupId would take the mutex a second time.
    return m_internal->WithGroups([&](GroupManager& groups) { return groups.GetVolume(groups.GetGroupId(name)); });
}

void TnyEngine::SetGroupEnable(const char* name, bool enabled, float fade)
{
    m_internal->WithGroups([&](GroupManager& groups) { groups.SetEnable(groups.GetGroupId(name), enabled, fade); });
}

void TnyEngine::StopGroup(const char* name, std::optional<float> fade)
{
    // Goes through the internal engine, which also takes each emitter out of its priority bank.
    // Pausing and resuming a group act on the emitters alone and leave the banks as they are.
    ForEachInGroup(*m_internal, name, [&](Emitter& emitter) { m_internal->StopEmitter(emitter, fade); });
}

void TnyEngine::PauseGroup(const char* name, std::optional<float> fade)
{
    ForEachInGroup(*m_internal, name, [&](Emitter& emitter) { emitter.Pause(fade); });
}

void TnyEngine::ResumeGroup(const char* name, std::optional<float> fade)
{
    ForEachInGroup(*m_internal, name, [&](Emitter& emitter) { emitter.Resume(fade); });
}

DataHandle TnyEngine::LoadDataSource(const DataSourceParams& params)
{
    return m_internal->LoadDataSource(params);
}

bool TnyEngine::IsValid(const DataHandle& source)
{
    // The lambda is empty because only the result of the lookup matters.
    return m_internal->GetDataSources().With(source, [](DataSource&) {});
}

int TnyEngine::GetUid(const DataHandle& source)
{
    // Stays -1 when the handle finds no data source.
    int uid = -1;
    m_internal->GetDataSources().With(source, [&](DataSource& found) { uid = found.GetUid(); });
    return uid;
}

// Writes at most `capacity` handles and returns how many were written, not how many exist: with
// five emitters and room for three, the result is 3. Emitters are matched by the address of their
// data source, so two sources loaded from the same path stay apart.
int TnyEngine::GetEmitterHandles(const DataHandle& source, EmitterHandle* handles, int capacity)
{
    int count = 0;
    Registry<Emitter>& emitters = m_internal->GetEmitters();
    m_internal->GetDataSources().With(source, [&](DataSource& found) {
        emitters.ForEach([&](Emitter& emitter) {
            if (count < capacity && &emitter.GetDataSource() == &found)
                handles[count++] = emitters.MakeHandle(emitter);
        });
    });
    return count;
}

EmitterHandle TnyEngine::CreateEmitterAsync(const DataHandle& source, const EmitterParams& params)
{
    return m_internal->CreateEmitterAsync(source, params);
}

bool TnyEngine::IsValid(const EmitterHandle& emitter)
{
    return m_internal->GetEmitters().With(emitter, [](Emitter&) {});
}

bool TnyEngine::IsPlaying(const EmitterHandle& emitter)
{
    bool playing = false;
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { playing = found.IsPlaying(); });
    return playing;
}

bool TnyEngine::IsDone(const EmitterHandle& emitter)
{
    // An emitter that can no longer be found counts as done, so a caller that waits for the end
    // does not wait forever on an old handle. IsPlaying starts from false for the same case.
    bool done = true;
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { done = found.IsDone(); });
    return done;
}

void TnyEngine::Play(const EmitterHandle& emitter, std::optional<float> fade)
{
    // Playing needs the priority banks and the position of the listener, so it goes through the
    // internal engine and not straight to the emitter.
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { m_internal->PlayEmitter(found, fade); });
}

void TnyEngine::Stop(const EmitterHandle& emitter, std::optional<float> fade)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { m_internal->StopEmitter(found, fade); });
}

void TnyEngine::Pause(const EmitterHandle& emitter, std::optional<float> fade)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.Pause(fade); });
}

void TnyEngine::Resume(const EmitterHandle& emitter, std::optional<float> fade)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.Resume(fade); });
}

void TnyEngine::SetGain(const EmitterHandle& emitter, float gain, float fade)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.SetGain(gain, fade); });
}

void TnyEngine::SetPitch(const EmitterHandle& emitter, float pitch)
{
    // The caller gives no fade here; the pitch glides to its new value over the default time.
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.SetPitch(pitch, kDefaultFadeSeconds); });
}

void TnyEngine::RequestMusicState(const EmitterHandle& emitter, const char* state)
{
    // A null state is dropped before the lookup and leaves the current request alone.
    if (state)
        m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.RequestState(state); });
}

void TnyEngine::RegisterForEmitterStateChangeNotification(const EmitterHandle& emitter,
                                                          EmitterStateChangeCallback callback, void* userData)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.SetCallback(callback, userData); });
}

void TnyEngine::UnregisterForEmitterStateChangeNotification(const EmitterHandle& emitter)
{
    // Registering null replaces both the callback and its user data.
    RegisterForEmitterStateChangeNotification(emitter, nullptr, nullptr);
}

void TnyEngine::Set3DEmitterPosition(const EmitterHandle& emitter, float x, float y, float z)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.SetPosition({x, y, z}); });
}

void TnyEngine::Set3DEmitterVelocity(const EmitterHandle& emitter, float x, float y, float z)
{
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { found.SetVelocity({x, y, z}); });
}

void TnyEngine::Get3DEmitterPosition(const EmitterHandle& emitter, float& x, float& y, float& z)
{
    // When the handle finds nothing, x, y and z keep what the caller had in them, so they need
    // sensible values before the call.
    m_internal->GetEmitters().With(emitter, [&](Emitter& found) { Unpack(found.GetSpatial().position, x, y, z); });
}

void TnyEngine::Set3DListenerPosition(float x, float y, float z)
{
    // The listener setters only store the value. The driver gets it with the next emitter pass
    // that is not suspended.
    m_internal->SetListenerPosition({x, y, z});
}

void TnyEngine::Set3DListenerVelocity(float x, float y, float z)
{
    m_internal->SetListenerVelocity({x, y, z});
}

void TnyEngine::Set3DListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ)
{
    m_internal->SetListenerOrientation({{atX, atY, atZ}, {upX, upY, upZ}});
}

void TnyEngine::Get3DListenerPosition(float& x, float& y, float& z)
{
    // Reads the stored copy and not the driver, so a position that was just set comes back at
    // once, even before a pass has run.
    Unpack(m_internal->GetHearing().listener.position, x, y, z);
}

void TnyEngine::SetDSPEmitterParameter(const EmitterHandle& emitter, int parameter, const char* value)
{
    // A null value stands for "master", so the emitter is given a real string either way.
    m_internal->GetEmitters().With(emitter,
                                   [&](Emitter& found) { found.SetDSPParameter(parameter, value ? value : "master"); });
}

bool TnyEngine::AttachDSP(const char* bus, DSPPlugin* plugin)
{
    return MiniBusManager::GetInstance()->AttachDSP(bus ? bus : "", plugin);
}

void TnyEngine::SetRoutingVolume(const char* sourceBus, const char* targetBus, RoutingType type, float dry, float wet)
{
    // The change waits in a queue for the next emitter pass and carries the default fade time.
    if (sourceBus && targetBus)
        m_internal->QueueRoutingChange({sourceBus, type, dry, wet, kDefaultFadeSeconds});
}

bool TnyEngine::RegisterExternalDataGenerator(ExternalDataGenerator* generator, const char* bus)
{
    // The generator is passed by reference and stays the property of the caller, who takes it out
    // again with UnregisterExternalDataGenerator.
    if (generator)
        MiniBusManager::GetInstance()->AddInput(bus ? bus : "", *generator);
    // Tells only whether a generator was given, not what the bus manager did with it.
    return generator != nullptr;
}

void TnyEngine::UnregisterExternalDataGenerator(ExternalDataGenerator* generator)
{
    if (generator)
        MiniBusManager::GetInstance()->RemoveInput(*generator);
}

}  // namespace tny
