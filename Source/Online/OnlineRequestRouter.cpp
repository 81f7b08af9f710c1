/*
 * Collects replies under a lock on whichever thread finishes them, and hands the whole batch to
 * the thread that asks. A process-wide flag, true from the start, decides whether a reply is still
 * accepted.
 */
#include "Online/OnlineRequestRouter.h"

#include <memory>
#include <utility>

namespace
{

// The top bit is set, so these are negative as int32_t: 0x80000104 becomes -2147483388.
constexpr int32_t kHostNotResolved = static_cast<int32_t>(0x80000104u);
constexpr int32_t kCannotConnect = static_cast<int32_t>(0x80000105u);
constexpr int32_t kSecureConnectionFailed = static_cast<int32_t>(0x80000106u);

std::atomic<bool> g_gameRunning{true};

}  // namespace

bool IsConnectionFailure(int32_t result)
{
    return result == kHostNotResolved || result == kCannotConnect || result == kSecureConnectionFailed;
}

OnlineRequestRouter::OnlineRequestRouter() : m_inbox(std::make_shared<Inbox>()) {}

OnlineCompletion OnlineRequestRouter::MakeCompletion(RouterCallback callback, const void* userData,
                                                     const Json::Value& params)
{
    // The inbox is shared with the completion, so a client that finishes late still writes to live memory.
    return [inbox = m_inbox, callback, userData, params](OnlineReply reply) {
        if (!IsGameRunning())
            return;
        // Overwrites whatever the client put here with the values captured when the completion was
        // made.
        reply.userData = userData;
        reply.params = params;
        std::lock_guard lock(inbox->mutex);
        inbox->finished.push_back({callback, std::move(reply)});
    };
}

std::deque<OnlineRequestRouter::Finished> OnlineRequestRouter::TakeFinished()
{
    std::lock_guard lock(m_inbox->mutex);
    // Swaps in an empty queue under the lock, so the caller handles its batch unlocked and later
    // replies wait for the next call.
    return std::exchange(m_inbox->finished, {});
}

void OnlineRequestRouter::SetGameRunning(bool running)
{
    g_gameRunning.store(running);
}

bool OnlineRequestRouter::IsGameRunning()
{
    return g_gameRunning.load();
}
