/*
 * Loads a sound once and tracks the emitters made from it. Whatever may leave a source unused, be
 * it a released handle or a removed emitter, pushes its id to the shared SourceQueue, and whoever
 * empties the queue can then ask IsUnused.
 */
#include "engine/DataSource.h"

#include "tny/Params.h"

#include <algorithm>
#include <utility>

namespace tny
{

void SourceQueue::Push(uint64_t id)
{
    const ScopedLock lock(m_mutex);
    if (std::ranges::find(m_ids, id) == m_ids.end())
        m_ids.push_back(id);
}

std::vector<uint64_t> SourceQueue::TakeAll()
{
    const ScopedLock lock(m_mutex);
    return std::exchange(m_ids, {});
}

DataSource::DataSource(uint64_t id, SoundData data, int conversion, int group, int uid, SourceQueue& queue)
    : HandledObject(id), m_data(std::move(data)), m_conversion(conversion), m_group(group), m_uid(uid), m_queue(queue)
{
}

DataSource::State DataSource::Load()
{
    if (m_state != State::Waiting)
        return m_state;

    bool loaded = false;
    // This tests for a bit and the next branch for an exact value, so kLoadToRam wins over other
    // flags set with it.
    if (m_conversion & kLoadToRam)
        loaded = m_data.ConvertToRamBufferSource();
    else if (m_conversion == kLoadAndDecode)
        loaded = m_data.ConvertToRawSource();
    else
        loaded = m_data.ReadFormat();
    // Set last, so that a thread that sees Ready finds the data complete.
    return m_state = loaded ? State::Ready : State::Failed;
}

void DataSource::Release()
{
    HandledObject::Release();
    m_queue.Push(GetId());
}

void DataSource::AddEmitter(uint64_t id)
{
    const ScopedLock lock(m_mutex);
    m_emitters.push_back(id);
}

void DataSource::RemoveEmitter(uint64_t id)
{
    const ScopedLock lock(m_mutex);
    std::erase(m_emitters, id);
    m_queue.Push(GetId());
}

std::vector<uint64_t> DataSource::GetEmitters()
{
    const ScopedLock lock(m_mutex);
    return m_emitters;
}

bool DataSource::IsUnused()
{
    const ScopedLock lock(m_mutex);
    return m_emitters.empty() && !IsReferenced();
}

}  // namespace tny
