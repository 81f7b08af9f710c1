#include "ombrel/video/GraphicsThread.h"

#include "dravo/app/App.h"
#include "dravo/task/TaskManager.h"
#include "dravo/thread/Thread.h"
#include "ombrel/EngineTasks.h"

#include <chrono>
#include <future>

#include <utility>

namespace ombrel::video
{

bool hasGraphicsContext()
{
    return dravo::App::HasContext();
}

bool isDrawingThread()
{
    return dravo::Thread::IsMainThread();
}

void postGraphicsTask(std::function<void()> work)
{
    dravo::PushTask<CPU_GRAPHICS_TASK>(std::move(work));
}

bool runGraphicsTask(std::function<void()> work, uint32_t timeoutMs)
{
    // The task and the signal are on the heap, because the task outlives a caller that gives up waiting.
    const auto done = std::make_shared<std::promise<void>>();
    const std::future<void> signal = done->get_future();
    postGraphicsTask([work = std::move(work), done]() mutable {
        std::exchange(work, nullptr)();
        done->set_value();
    });
    if (timeoutMs != 0)
        return signal.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
    signal.wait();
    return true;
}

void runWithGraphicsContext(std::function<void()> work)
{
    if (hasGraphicsContext())
        work();
    else
        postGraphicsTask(std::move(work));
}

void runOnDrawingThread(std::function<void()> work)
{
    if (isDrawingThread())
        work();
    else
        postGraphicsTask(std::move(work));
}

}  // namespace ombrel::video
