#include "nimbar/core/ServiceRequest.h"

#include <cstdio>
#include <ctime>

namespace nimbar
{

ServiceRequest::ServiceRequest(const NimbarRequest* request)
{
    if (request)
    {
        m_request = std::make_unique<NimbarRequest>(*request);
        idText = m_request->GetRequestId();
        return;
    }
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%p_%ld", static_cast<const void*>(this), static_cast<long>(std::clock()));
    idText = text;
}

void ServiceRequest::AddRef()
{
    std::lock_guard lock(m_referenceLock);
    ++m_references;
}

void ServiceRequest::Release()
{
    bool last = false;
    {
        std::lock_guard lock(m_referenceLock);
        if (m_references > 0)
            --m_references;
        last = m_references == 0;
    }
    if (last)
        delete this;
}

bool ServiceRequest::IsCancelled() const
{
    return m_request && m_request->IsCancelled();
}

void ConditionMutex::Wait()
{
    std::unique_lock lock(m_mutex, std::adopt_lock);
    m_condition.wait(lock);
    lock.release();
}

void ServiceRequest::Complete(int32_t code, const std::string& text)
{
    std::lock_guard lock(m_lock);
    result = code;
    replyText = text;
    m_state = State::Done;
    m_lock.Signal();
}

void ServiceRequest::WaitUntilDone()
{
    std::lock_guard lock(m_lock);
    while (m_state != State::Done && m_state != State::Collected)
        m_lock.Wait();
}

ServiceRequest::State ServiceRequest::GetState() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

void ServiceRequest::SetState(State state)
{
    std::lock_guard lock(m_lock);
    m_state = state;
    if (state == State::Done)
        m_lock.Signal();
}

void NimbarRequestCallback::Run()
{
    switch (kind)
    {
    case Kind::Request:
        if (request)
            request->RunCallback();
        break;
    case Kind::Callback:
        if (callback)
            callback(opCode, reply, result, userData);
        break;
    }
}

}  // namespace nimbar
