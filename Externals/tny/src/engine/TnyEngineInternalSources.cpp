/*
 * Creates data sources from typed streams and decoders, and runs the source pass. A synchronous
 * load finishes on the caller's thread; an asynchronous one puts an id in a queue that the pass
 * works through. The pass also removes sources that failed or are unused, together with their
 * emitters.
 */
#include "engine/TnyEngineInternal.h"
#include "tny/Log.h"

namespace tny
{

// Falls back to the master group, so a wrong id does not make the load fail.
int TnyEngineInternal::CheckGroup(int group)
{
    if (WithGroups([group](const GroupManager& groups) { return groups.Exists(group); }))
        return group;
    Log(kLogWarning, "Group id %d invalid! Adding to group 0 (master) instead.\n", group);
    return kMasterGroup;
}

DataHandle TnyEngineInternal::LoadDataSource(const DataSourceParams& params)
{
    const int group = CheckGroup(params.group);
    auto stream = m_streamTypes.Create(params.streamType, params.streamParams);
    auto decoder = m_decoderTypes.Create(params.decoderType, params.decoderParams);
    if (!stream || !decoder)
        return {};

    auto source =
        std::make_unique<DataSource>(m_dataSources->NextId(), SoundData(std::move(stream), std::move(decoder)),
                                     params.loadFlags & kLoadConversionMask, group, params.uid, m_sourceQueue);
    const auto* path = std::get_if<std::string>(&params.streamParams);
    const char* name = path ? path->c_str() : "";
    if (params.loadFlags & kLoadAsync)
    {
        Log(kLogTrace, "Async loading data source %lld (%s). \n", source->LogId(), name);
        // The source is registered before its id is queued, because UpdateSource drops an id it
        // cannot find.
        DataHandle handle = m_dataSources->Add(std::move(source));
        m_sourceQueue.Push(handle.GetId());
        return handle;
    }

    // Loads before registering, so a source that fails is never reachable by a handle.
    if (source->Load() != DataSource::State::Ready)
    {
        Log(kLogError, "Could not create DataSource from %s\n", name);
        return {};
    }
    Log(kLogTrace, "Loaded data source %lld (%s). \n", source->LogId(), name);
    return m_dataSources->Add(std::move(source));
}

void TnyEngineInternal::UpdateSources()
{
    // The queue is left untouched while suspended, and its ids are served later.
    if (IsSuspended())
        return;
    m_dataSources->AdoptPending();
    for (const uint64_t id : m_sourceQueue.TakeAll())
        UpdateSource(id);
}

void TnyEngineInternal::UpdateSource(uint64_t id)
{
    auto lock = m_dataSources->LockForWriting();
    DataSource* source = m_dataSources->Find(id);
    if (!source)
        return;
    // An unused source skips loading and goes straight to removal.
    if (!source->IsUnused())
    {
        // Only this thread removes data sources, so loading needs no lock.
        lock.unlock();
        if (source->Load() != DataSource::State::Failed)
            return;
        Log(kLogError, "Unable to load data source\n");
        lock.lock();
    }
    std::unique_ptr<DataSource> removed = m_dataSources->Remove(id);
    // Must be released first: killing an emitter takes the read side of this lock, and this thread
    // would be holding the write side.
    lock.unlock();
    DestroyDataSource(std::move(removed));
}

void TnyEngineInternal::DestroyDataSource(std::unique_ptr<DataSource> source)
{
    Log(kLogTrace, "Releasing Data source %lld\n", source->LogId());
    // The emitters refer to the source, which this function keeps alive until they are gone.
    const auto lock = m_emitters->LockForWriting();
    for (const uint64_t emitter : source->GetEmitters())
        Kill(emitter);
}

}  // namespace tny
