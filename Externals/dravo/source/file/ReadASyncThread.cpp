/*
 * Runs queued file reads one after another on a single background thread. Queue adds a request and
 * starts the thread on first use; Run takes requests in order, reads them and calls their
 * callbacks. Each stream counts its own unfinished requests in m_queuedReads, and WaitFor sleeps
 * until that count is zero. One mutex and one condition variable serve both the queue and the
 * waiters.
 */
#include "file/ReadASyncThread.h"

#include <algorithm>

namespace dravo
{
namespace
{

constexpr unsigned kChunkSize = 16384;

// A request for 40000 bytes is read as 16384, 16384 and 7232. If the file ends before the full
// size the result is -1, although the buffer is partly filled.
int ReadInChunks(const FileStreamImplCallback& request)
{
    unsigned done = 0;
    while (done < request.size)
    {
        if (done != 0)
            Thread::Yield();
        const int count = request.stream->ReadAt(static_cast<char*>(request.buffer) + done,
                                                 std::min(kChunkSize, request.size - done), request.offset + done);
        if (count < 1)
            return -1;
        done += count;
    }
    return static_cast<int>(done);
}

}  // namespace

ReadASyncThread& ReadASyncThread::GetInstance()
{
    static ReadASyncThread instance;
    return instance;
}

ReadASyncThread::~ReadASyncThread()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    Join();
}

bool ReadASyncThread::Queue(const FileStreamImplCallback& request)
{
    const std::scoped_lock lock(m_mutex);
    if (GetState() == State::Idle && !Start(GetDefaultPriority() + 1))
        return false;
    // Counted only once the thread is known to run, so a failed start leaves nothing to wait for.
    ++request.stream->m_queuedReads;
    m_requests.push_back(request);
    m_changed.notify_all();
    return true;
}

bool ReadASyncThread::WaitFor(const FileStream& stream, int ms)
{
    std::unique_lock lock(m_mutex);
    const auto isDone = [&] { return stream.m_queuedReads == 0; };
    // A negative ms waits without limit. Waiting like that inside a callback for its own stream
    // would never end, as that read still counts as queued.
    if (ms >= 0)
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), isDone);
    m_changed.wait(lock, isDone);
    return true;
}

void ReadASyncThread::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
        // Requests still queued when stopping begins are finished first; the thread leaves only
        // with an empty queue.
        if (m_requests.empty())
            return;
        const FileStreamImplCallback request = m_requests.front();
        m_requests.pop_front();

        // Released during the read and the callback, so other threads, and the callback itself,
        // can queue more.
        lock.unlock();
        const int result = ReadInChunks(request);
        if (request.callback)
            request.callback(result, request.stream, request.userData);
        lock.lock();

        // Lowered only after the callback, so a stream that waits for its reads is not closed
        // while the callback uses it.
        --request.stream->m_queuedReads;
        m_changed.notify_all();
    }
}

}  // namespace dravo
