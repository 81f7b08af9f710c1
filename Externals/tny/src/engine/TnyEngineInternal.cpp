/*
 * Holds the state behind the public engine and runs the emitter pass. Callers store listener and
 * routing changes under the engine mutex; the pass hands them to the driver, updates groups and
 * emitters, removes dead emitters and calls back last. While the engine is suspended the whole
 * pass is skipped and the stored changes wait.
 */
#include "engine/TnyEngineInternal.h"

#include "tny/FileSystemInterface.h"
#include "tny/Log.h"

#include <algorithm>

namespace tny
{
namespace
{

// Longest step of one pass: after a stall of 2 seconds, fades and emitters move on by 0.1.
constexpr float kMaxUpdateSeconds = 0.1f;

}  // namespace

TnyEngineInternal::TnyEngineInternal()
    : m_dataSources(std::make_shared<Registry<DataSource>>()), m_emitters(std::make_shared<Registry<Emitter>>())
{
}

TnyEngineInternal::~TnyEngineInternal()
{
    // Emitters use their data sources and their voices use the driver.
    m_emitters.reset();
    m_dataSources.reset();
    m_driver.reset();
    FileSystemInterface::DestroyInstance();
}

void TnyEngineInternal::Initialize()
{
    m_driver = CreateDriver();
    // A type's number is its place in this order: memory is stream 0 and file is 1, raw is decoder
    // 0 and native is 4. Moving a line would make existing numbers create something else.
    m_streamTypes.Register(&StreamMemoryBufferFactory);
    m_streamTypes.Register(&StreamCFileFactory);
    m_decoderTypes.Register(&DecoderRawFactory);
    m_decoderTypes.Register(&DecoderMSWavFactory);
    m_decoderTypes.Register(&DecoderStbVorbisFactory);
    m_decoderTypes.Register(&DecoderMPC8Factory);
    m_decoderTypes.Register(&DecoderNativeFactory);
    // Takes number 5 without a factory, so creating that type gives null.
    m_decoderTypes.Register(nullptr);
}

void TnyEngineInternal::Suspend()
{
    Log(kLogError, "Suspend");
    const ScopedLock lock(m_mutex);
    // Suspensions nest, and only the first reaches the driver. Without a driver the count stays at
    // zero.
    if (m_driver && m_suspendCount++ == 0)
        m_driver->Suspend();
}

void TnyEngineInternal::Resume()
{
    Log(kLogError, "Resume");
    const ScopedLock lock(m_mutex);
    if (m_suspendCount < 1)
    {
        Log(kLogAssertion, "Trying to resume a non-suspended engine");
        return;
    }
    // After two suspensions, the first Resume only lowers the count from 2 to 1.
    if (--m_suspendCount > 0)
        return;
    // These are stopped without a fade before the driver runs again, so that they are not heard on
    // return.
    m_emitters->ForEach([this](Emitter& emitter) {
        if (emitter.StopsOnResume())
            StopEmitter(emitter, 0.0f);
    });
    m_driver->Resume();
}

bool TnyEngineInternal::IsSuspended()
{
    const ScopedLock lock(m_mutex);
    return m_suspendCount > 0;
}

void TnyEngineInternal::SetListenerPosition(const Vector3& position)
{
    const ScopedLock lock(m_mutex);
    // Stores the value twice: in the copy that GetHearing returns and in the map for the driver.
    // The map keeps one value per parameter, so three moves between two passes send only the last.
    m_changed3D[General3DParameter::ListenerPosition] = m_hearing.listener.position = position;
}

void TnyEngineInternal::SetListenerVelocity(const Vector3& velocity)
{
    const ScopedLock lock(m_mutex);
    m_changed3D[General3DParameter::ListenerVelocity] = m_hearing.listener.velocity = velocity;
}

void TnyEngineInternal::SetListenerOrientation(const Orientation& orientation)
{
    const ScopedLock lock(m_mutex);
    m_changed3D[General3DParameter::ListenerOrientation] = m_hearing.listener.orientation = orientation;
}

void TnyEngineInternal::QueueRoutingChange(BusRoutingChange change)
{
    const ScopedLock lock(m_mutex);
    m_routingChanges.push_back(std::move(change));
}

Hearing TnyEngineInternal::GetHearing()
{
    const ScopedLock lock(m_mutex);
    return m_hearing;
}

EmitterHandle TnyEngineInternal::CreateEmitterAsync(const DataHandle& sourceHandle, const EmitterParams& params)
{
    EmitterHandle handle;
    const bool found = m_dataSources->With(sourceHandle, [&](DataSource& source) {
        // Without a voice the lambda leaves early and the handle stays empty, but the source was
        // found and no warning is logged.
        auto voice = m_driver->CreateDriverSource();
        if (!voice)
            return;
        auto emitter = std::make_unique<Emitter>(m_emitters->NextId(), source, std::move(voice), params);
        // The source keeps the ids of its emitters so that they can be killed along with it. The
        // id is read here, before the emitter is moved away.
        source.AddEmitter(emitter->GetId());
        handle = m_emitters->Add(std::move(emitter));
    });
    if (!found)
        Log(kLogWarning, "Could not get a data source, cannot create emitter\n");
    return handle;
}

void TnyEngineInternal::PlayEmitter(Emitter& emitter, std::optional<float> fade)
{
    m_banks.PlayEmitter(emitter, fade, GetHearing());
}

void TnyEngineInternal::StopEmitter(Emitter& emitter, std::optional<float> fade)
{
    // Leaves the bank at once, so an emitter that is still fading out holds no place in it.
    m_banks.Remove(emitter);
    emitter.Stop(fade);
}

void TnyEngineInternal::UpdateEmitters(float dt)
{
    // Also turns a negative step into zero.
    dt = std::clamp(dt, 0.0f, kMaxUpdateSeconds);
    if (!UpdateDriverAndGroups(dt))
        return;
    // Emitters added since the last pass must be adopted first, as the walk below visits only
    // adopted ones.
    m_emitters->AdoptPending();
    m_emitters->ForEachAdopted([this, dt](Emitter& emitter) { UpdateEmitter(emitter, dt); });
    m_banks.Purge();
    KillDeadEmitters();
    // Comes last, when this pass holds neither the engine mutex nor the emitters' lock, so
    // callbacks may call the engine.
    DeliverNotifications();
}

/// False while suspended.
bool TnyEngineInternal::UpdateDriverAndGroups(float dt)
{
    const ScopedLock lock(m_mutex);
    if (m_suspendCount > 0)
        return false;
    if (m_driver)
    {
        for (const auto& [id, value] : m_changed3D)
            m_driver->Set3DGeneralParameter(id, value);
        m_changed3D.clear();
        // Runs from the newest change to the oldest: if A was queued before B, the driver gets B
        // first.
        std::for_each(m_routingChanges.rbegin(), m_routingChanges.rend(),
                      [this](const BusRoutingChange& change) { m_driver->ApplyBusRoutingChange(change); });
        m_driver->Update(dt);
    }
    // Cleared even without a driver, or the list would grow with every request.
    m_routingChanges.clear();
    m_groups.Update(dt);
    return true;
}

void TnyEngineInternal::UpdateEmitter(Emitter& emitter, float dt)
{
    // The mutex is held just long enough to copy two numbers, and the emitter updates without it.
    const auto [volume, pitch] = WithGroups([group = emitter.GetGroup()](const GroupManager& groups) {
        return std::pair(groups.GetCombinedVolume(group), groups.GetCombinedPitch(group));
    });
    emitter.Update(dt, volume, pitch);
    if (const auto change = emitter.TakeStateChange())
        m_notifications.push_back({m_emitters->MakeHandle(emitter), *change});
    if (emitter.IsDead())
        m_killList.push_back(emitter.GetId());
}

void TnyEngineInternal::KillDeadEmitters()
{
    if (m_killList.empty())
        return;
    const auto lock = m_emitters->LockForWriting();
    for (; !m_killList.empty(); m_killList.pop_back())
    {
        // Since it was listed, a caller may have taken a new handle, or its data source may have killed it.
        if (Emitter* emitter = m_emitters->Find(m_killList.back()); emitter && emitter->IsDead())
            Kill(emitter->GetId());
    }
}

/// Needs the write side of the emitters' lock.
void TnyEngineInternal::Kill(uint64_t emitterId)
{
    std::unique_ptr<Emitter> emitter = m_emitters->Remove(emitterId);
    if (!emitter)
        return;
    Log(kLogTrace, "Killing Emitter %lld. %s\n", emitter->LogId(), emitter->GetDebugText());
    m_banks.Remove(*emitter);
    // The source is noted first because the emitter is destroyed before its id leaves the source's
    // list.
    DataSource& source = emitter->GetDataSource();
    emitter.reset();
    // Taken while the emitters' lock is held. UpdateSource lets go of this lock before it takes
    // that one, which keeps the two in one order.
    const auto lock = m_dataSources->LockForReading();
    source.RemoveEmitter(emitterId);
}

void TnyEngineInternal::DeliverNotifications()
{
    for (const StateChangeNotification& notification : m_notifications)
        notification.Notify();
    m_notifications.clear();
}

}  // namespace tny
