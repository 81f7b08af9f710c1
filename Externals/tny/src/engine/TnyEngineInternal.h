#pragma once

#include "driver/DriverInterface.h"
#include "engine/DataSource.h"
#include "engine/Emitter.h"
#include "engine/GroupManager.h"
#include "engine/PriorityBankManager.h"
#include "engine/Registry.h"
#include "engine/TypeTable.h"
#include "mixer/MiniBusManager.h"

#include <map>
#include <memory>
#include <vector>

namespace tny
{

/// The state behind `TnyEngine`, and the two passes that drive it. See docs/audio.md for the order of the locks.
class TnyEngineInternal
{
public:
    TnyEngineInternal();
    ~TnyEngineInternal();

    /// Opens the output and registers the types of streams and decoders.
    void Initialize();
    void Suspend();
    void Resume();
    bool IsSuspended();

    void UpdateEmitters(float dt);
    void UpdateSources();

    Registry<DataSource>& GetDataSources() { return *m_dataSources; }
    Registry<Emitter>& GetEmitters() { return *m_emitters; }
    PriorityBankManager& GetBanks() { return m_banks; }

    /// Calls `action` with the groups, under the engine mutex.
    template <class Action>
    auto WithGroups(Action action)
    {
        const ScopedLock lock(m_mutex);
        return action(m_groups);
    }

    DataHandle LoadDataSource(const DataSourceParams& params);
    EmitterHandle CreateEmitterAsync(const DataHandle& source, const EmitterParams& params);
    void PlayEmitter(Emitter& emitter, std::optional<float> fade);
    void StopEmitter(Emitter& emitter, std::optional<float> fade);

    /// These reach the driver with the next emitter pass.
    void SetListenerPosition(const Vector3& position);
    void SetListenerVelocity(const Vector3& velocity);
    void SetListenerOrientation(const Orientation& orientation);
    void QueueRoutingChange(BusRoutingChange change);
    Hearing GetHearing();

private:
    struct StateChangeNotification
    {
        void Notify() const { change.callback(emitter, change.userData, change.state); }

        EmitterHandle emitter;
        Emitter::StateChange change;
    };

    bool UpdateDriverAndGroups(float dt);
    void UpdateEmitter(Emitter& emitter, float dt);
    void KillDeadEmitters();
    void Kill(uint64_t emitterId);
    void DeliverNotifications();

    int CheckGroup(int group);
    void UpdateSource(uint64_t id);
    void DestroyDataSource(std::unique_ptr<DataSource> source);

    TypeTable<StreamType, StreamInterface, StreamParams> m_streamTypes{"stream"};
    TypeTable<DecoderType, DecoderInterface, DecoderParams> m_decoderTypes{"decoder"};
    std::unique_ptr<DriverInterface> m_driver;

    SourceQueue m_sourceQueue;
    /// Shared only so that handles can tell when the engine is gone.
    std::shared_ptr<Registry<DataSource>> m_dataSources;
    std::shared_ptr<Registry<Emitter>> m_emitters;
    PriorityBankManager m_banks;

    /// Both belong to the emitter pass.
    std::vector<uint64_t> m_killList;
    std::vector<StateChangeNotification> m_notifications;

    Mutex m_mutex;  ///< the engine mutex; guards all that follows
    GroupManager m_groups;
    Hearing m_hearing;
    std::map<General3DParameter, Value3D> m_changed3D;
    std::vector<BusRoutingChange> m_routingChanges;
    int m_suspendCount = 0;
};

}  // namespace tny
