#include "cvwebtools/Mutex.h"

#include "dravo/thread/Condition.h"
#include "dravo/thread/Mutex.h"

namespace cvwebtools
{

Mutex::Mutex() : m_mutex(std::make_unique<dravo::Mutex>(dravo::Mutex::Plain)) {}

Mutex::~Mutex() = default;

void Mutex::Lock()
{
    m_mutex->Lock();
}

int Mutex::Unlock()
{
    return m_mutex->Unlock();
}

int Mutex::TryLock()
{
    return m_mutex->TryLock() ? 1 : 0;
}

Condition::Condition(Mutex& mutex) : m_condition(std::make_unique<dravo::Condition>(*mutex.m_mutex)) {}

Condition::~Condition() = default;

bool Condition::Signal()
{
    return m_condition->Signal();
}

bool Condition::Wait(unsigned ms)
{
    return m_condition->Wait(ms);
}

}  // namespace cvwebtools
