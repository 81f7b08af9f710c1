#pragma once

#include "dravo/file/FileStream.h"
#include "dravo/thread/Thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace dravo
{

/// One queued read.
struct FileStreamImplCallback
{
    FileStream* stream = nullptr;
    Stream::AsyncCallback callback = nullptr;
    void* buffer = nullptr;
    unsigned offset = 0;
    unsigned size = 0;
    void* userData = nullptr;
};

/// Serves the asynchronous reads of all streams, in order. Starts with the first request; at exit it finishes the
/// queue and ends.
class ReadASyncThread final : public Thread
{
public:
    static ReadASyncThread& GetInstance();
    ~ReadASyncThread() override;

    bool Queue(const FileStreamImplCallback& request);
    bool WaitFor(const FileStream& stream, int ms);

private:
    ReadASyncThread() : Thread("file reader") {}

    void Run() override;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<FileStreamImplCallback> m_requests;
    bool m_stopping = false;
};

}  // namespace dravo
