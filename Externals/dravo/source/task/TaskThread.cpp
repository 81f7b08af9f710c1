#include "dravo/task/TaskThread.h"

#include "dravo/app/App.h"

namespace dravo
{
namespace
{

constinit std::atomic<void (*)(int)> g_setUpProcessBuffer = nullptr;

}  // namespace

void TaskThreadBase::SetProcessBufferHook(void (*setUp)(int bytes))
{
    g_setUpProcessBuffer = setUp;
}

void TaskThreadBase::Stop()
{
    m_running = false;
    m_condition.Stop();
}

void TaskThreadBase::Work(TaskHandlerBase& handler)
{
    // The thread's exit step hands the context back.
    if (App* app = App::GetInstance())
        app->AcquireContext();
    if (const auto setUp = g_setUpProcessBuffer.load())
        setUp(m_data.processBufferSize);

    while (m_running)
    {
        handler.Consume();
        m_condition.WaitForTasks();
    }
}

}  // namespace dravo
