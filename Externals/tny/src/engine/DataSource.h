#pragma once

#include "engine/HandledObject.h"
#include "engine/SoundData.h"
#include "tny/Mutex.h"

#include <atomic>
#include <vector>

namespace tny
{

/// The ids of the data sources that the next source pass must look at, each at most once.
class SourceQueue
{
public:
    void Push(uint64_t id);
    std::vector<uint64_t> TakeAll();

private:
    Mutex m_mutex;
    std::vector<uint64_t> m_ids;
};

/// A loaded sound, from which emitters are made.
class DataSource : public HandledObject
{
public:
    enum class State
    {
        Failed = -1,
        Ready = 0,
        Waiting = 2,
    };

    /// `conversion` is one of the `LoadFlags`. Nothing is read before `Load`.
    DataSource(uint64_t id, SoundData data, int conversion, int group, int uid, SourceQueue& queue);

    /// Opens and converts a waiting sound.
    State Load();

    State GetState() const { return m_state; }
    /// Only once the state is ready; until then it belongs to the loading thread.
    const SoundData& GetData() const { return m_data; }
    int GetGroup() const { return m_group; }
    int GetUid() const { return m_uid; }

    /// Letting go of a handle or an emitter queues the source, which may now be unused.
    void Release();
    void AddEmitter(uint64_t id);
    void RemoveEmitter(uint64_t id);
    std::vector<uint64_t> GetEmitters();
    bool IsUnused();

private:
    SoundData m_data;
    const int m_conversion;
    const int m_group;
    const int m_uid;
    SourceQueue& m_queue;
    std::atomic<State> m_state = State::Waiting;

    Mutex m_mutex;  ///< guards the emitters
    std::vector<uint64_t> m_emitters;
};

}  // namespace tny
