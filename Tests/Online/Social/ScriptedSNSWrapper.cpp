/*
 * Stands in for a social network by answering requests from a queue of scripted steps. Every
 * request slot lands in `Serve`, which takes the front step and ends the request at once, leaves
 * it open or arranges a later answer. Later answers go by request id through the facade's
 * completion queue, either from `prepare`, from `Release` or from a worker thread.
 */
#include "Online/Social/ScriptedSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"

#include <chrono>

namespace test
{

using sociallib::ClientSNSInterface;
using sociallib::SNSRequestState;

ScriptedSNSWrapper::~ScriptedSNSWrapper()
{
    // The flag must be set before joining: a worker still waiting for it would never end, and the
    // join would hang.
    m_limitPassed = true;
    JoinWorkers();
}

void ScriptedSNSWrapper::Push(Script script, int frames)
{
    m_steps.push_back({script, frames});
}

void ScriptedSNSWrapper::Serve(SNSRequestState& state)
{
    ++m_served;
    if (state.requestType == sociallib::SNS_REQUEST_TYPE_INIT)
        ClientSNSInterface::getInstance()->setInitialized(state.network);
    // With no step queued, the defaults of `Step` apply and the request is done at once.
    Step step;
    if (!m_steps.empty())
    {
        step = m_steps.front();
        m_steps.pop_front();
    }
    const std::string id = std::to_string(state.id);
    switch (step.script)
    {
    case Script::Done:
        state.resultString = "done:" + id;
        state.finish();
        break;
    case Script::Failed: state.fail("failed:" + id); break;
    case Script::Held:
    case Script::LeftOpen: break;
    case Script::AfterFrames: m_countdowns[state.id] = step.frames; break;
    case Script::FromWorker: StartWorker(state.id, false); break;
    case Script::LateAfterLimit: StartWorker(state.id, true); break;
    case Script::Cancelled:
        state.cancelled = true;
        state.userCancelled = true;
        state.fail("cancelled:" + id);
        break;
    }
}

void ScriptedSNSWrapper::StartWorker(int requestId, bool waitForLimit)
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    // The worker captures the id rather than the state, because the request may be gone when it
    // posts.
    m_workers.emplace_back([this, facade, requestId, waitForLimit] {
        while (waitForLimit && !m_limitPassed)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string text = "worker:" + std::to_string(requestId);
        facade->postCompletion(requestId, [text](SNSRequestState& state) {
            state.resultString = text;
            state.finish();
        });
    });
}

void ScriptedSNSWrapper::Release(int requestId, bool done)
{
    ClientSNSInterface::getInstance()->postCompletion(requestId, [done](SNSRequestState& state) {
        if (done)
            state.finish();
        else
            state.fail("released:" + std::to_string(state.id));
    });
}

void ScriptedSNSWrapper::JoinWorkers()
{
    for (std::thread& worker : m_workers)
        if (worker.joinable())
            worker.join();
    m_workers.clear();
}

void ScriptedSNSWrapper::prepare()
{
    for (auto it = m_countdowns.begin(); it != m_countdowns.end();)
    {
        // Counting down comes first, so 3 frames answer on the third call, while 0 and 1 both
        // answer on the next.
        if (--it->second > 0)
        {
            ++it;
            continue;
        }
        const int requestId = it->first;
        it = m_countdowns.erase(it);
        ClientSNSInterface::getInstance()->postCompletion(requestId, [](SNSRequestState& state) {
            state.resultString = "frames:" + std::to_string(state.id);
            state.finish();
        });
    }
}

}  // namespace test
