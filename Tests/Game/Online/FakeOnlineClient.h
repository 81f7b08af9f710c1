/*
 * Requests are parked with their parameters and completion until a test finishes one by operation
 * code or shuts the client down, which cancels what is left. One mutex guards the pending list,
 * the history and the initialized flag, and completions run on the calling thread after it is
 * released. The public strings and the URL map are read without that mutex, so set them before
 * other threads use the client.
 */
#pragma once

#include "Online/OnlineClient.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// An online client whose replies the test gives: every request waits until the test finishes it, from any thread.
class FakeOnlineClient final : public OnlineClient
{
public:
    // One waiting request. It is moved out of the list before its completion is called, so the
    // completion runs once.
    struct Sent
    {
        int32_t opCode = 0;
        Json::Value params;
        OnlineCompletion done;
    };

    bool IsInitialized() const override
    {
        std::lock_guard lock(m_mutex);
        return m_initialized;
    }

    void Send(OnlineCall call, OnlineCompletion done) override
    {
        std::lock_guard lock(m_mutex);
        m_history.push_back(call.opCode);
        // The history keeps the code after the request is finished, while this entry leaves with
        // its reply.
        m_pending.push_back({call.opCode, std::move(call.params), std::move(done)});
    }

    std::string GetStatusInfo() const override { return status; }

    std::string GetCredentialDetail(int32_t, int32_t what) const override
    {
        // With the default name "u1", detail 2 gives "anonymous:u1", the credential by which the
        // tests mean the player.
        switch (what)
        {
        case 0: return userName;
        case 1: return "secret";
        case 2: return "anonymous:" + userName;
        default: return "anonymous";
        }
    }

    std::string GetAccessToken(int32_t) const override { return "token"; }
    std::string GetServiceUrl(const std::string& service) const override
    {
        const auto found = serviceUrls.find(service);
        return found == serviceUrls.end() ? std::string() : found->second;
    }

    void Logout() override
    {
        std::lock_guard lock(m_mutex);
        ++logouts;
    }

    void Shutdown() override
    {
        std::vector<Sent> pending;
        {
            std::lock_guard lock(m_mutex);
            // Swapping empties the list under the lock and leaves the completions to run without
            // it. The mutex is not recursive, so a completion that sent again would otherwise
            // deadlock. Such a new request waits in the fresh list and is not cancelled here.
            pending.swap(m_pending);
            shutDown = true;
        }
        for (Sent& sent : pending)
            sent.done(Reply(sent.opCode, OnlineResult::kCancelled));
    }

    /// Finishes the oldest pending request of the operation; false when none waits. Any thread.
    bool Finish(int32_t opCode, OnlineReply reply)
    {
        std::optional<Sent> sent = Take(opCode);
        if (!sent)
            return false;
        // Overwrites the code, so callers may pass a reply that leaves it unset.
        reply.opCode = opCode;
        // The flag is raised before the completion runs, so code reacting to the reply already
        // sees an initialized client.
        if (opCode == OnlineOp::kInitialize && reply.result == OnlineResult::kSuccess)
        {
            std::lock_guard lock(m_mutex);
            m_initialized = true;
        }
        sent->done(std::move(reply));
        return true;
    }

    bool Finish(int32_t opCode, int32_t result) { return Finish(opCode, Reply(opCode, result)); }

    /// The parameters of the oldest pending request of the operation; null when none waits.
    Json::Value PendingParams(int32_t opCode) const
    {
        std::lock_guard lock(m_mutex);
        for (const Sent& sent : m_pending)
            if (sent.opCode == opCode)
                return sent.params;
        return Json::Value();
    }

    size_t PendingCount(int32_t opCode) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<size_t>(
            std::count_if(m_pending.begin(), m_pending.end(), [&](const Sent& s) { return s.opCode == opCode; }));
    }

    /// Every operation sent so far, in order.
    std::vector<int32_t> History() const
    {
        std::lock_guard lock(m_mutex);
        return m_history;
    }

    void ClearHistory()
    {
        std::lock_guard lock(m_mutex);
        m_history.clear();
    }

    int logouts = 0;

    static OnlineReply Reply(int32_t opCode, int32_t result)
    {
        OnlineReply reply;
        reply.opCode = opCode;
        reply.result = result;
        return reply;
    }

    std::string status = "none";
    std::string userName = "u1";
    std::map<std::string, std::string> serviceUrls;
    bool shutDown = false;

private:
    std::optional<Sent> Take(int32_t opCode)
    {
        std::lock_guard lock(m_mutex);
        // Requests are appended as they are sent, so the first match is the oldest.
        const auto found =
            std::find_if(m_pending.begin(), m_pending.end(), [&](const Sent& s) { return s.opCode == opCode; });
        if (found == m_pending.end())
            return std::nullopt;
        // Moved out first, because erasing destroys the element and invalidates the iterator.
        Sent sent = std::move(*found);
        m_pending.erase(found);
        return sent;
    }

    mutable std::mutex m_mutex;
    bool m_initialized = false;
    std::vector<Sent> m_pending;
    std::vector<int32_t> m_history;
};
