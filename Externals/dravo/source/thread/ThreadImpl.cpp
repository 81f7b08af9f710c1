#include "dravo/thread/ThreadImpl.h"

#include <algorithm>
#include <utility>

namespace dravo
{
namespace
{

constexpr std::pair<SchedulingPolicy, int> kPolicies[] = {
    {SchedulingPolicy::Fifo, SCHED_FIFO},
    {SchedulingPolicy::RoundRobin, SCHED_RR},
    {SchedulingPolicy::Normal, SCHED_OTHER},
};

}  // namespace

int Thread::Impl::Create(void* (*body)(void*), void* argument)
{
    pthread_t handle{};
    const int error = pthread_create(&handle, nullptr, body, argument);
    if (error == 0)
        m_handle = handle;
    return error;
}

void Thread::Impl::Adopt()
{
    m_handle = pthread_self();
    m_adopted = true;
}

void Thread::Impl::Join()
{
    if (m_adopted || !m_handle)
        return;
    pthread_join(*m_handle, nullptr);
    m_handle.reset();
}

void Thread::Impl::SetPriority(int priority)
{
    if (const auto scheduling = ReadScheduling())
        Schedule(scheduling->policy, priority);
}

int Thread::Impl::GetPriority() const
{
    return ReadScheduling().value_or(Scheduling{}).parameters.sched_priority;
}

void Thread::Impl::SetSchedulingPolicy(SchedulingPolicy policy)
{
    for (const auto& [code, systemPolicy] : kPolicies)
    {
        if (m_handle && code == policy)
            Schedule(systemPolicy, GetPriority());
    }
}

SchedulingPolicy Thread::Impl::GetSchedulingPolicy() const
{
    const auto scheduling = ReadScheduling();
    for (const auto& [code, systemPolicy] : kPolicies)
    {
        if (scheduling && scheduling->policy == systemPolicy)
            return code;
    }
    return SchedulingPolicy::Unknown;
}

std::optional<Thread::Impl::Scheduling> Thread::Impl::ReadScheduling() const
{
    Scheduling scheduling;
    if (!m_handle || pthread_getschedparam(*m_handle, &scheduling.policy, &scheduling.parameters) != 0)
        return std::nullopt;
    return scheduling;
}

void Thread::Impl::Schedule(int policy, int priority)
{
    sched_param parameters{};
    parameters.sched_priority = std::clamp(priority, sched_get_priority_min(policy), sched_get_priority_max(policy));
    pthread_setschedparam(*m_handle, policy, &parameters);
}

}  // namespace dravo
