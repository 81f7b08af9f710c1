#pragma once

#include <cstdint>

namespace swfplayer
{

/// Stops scripts that run away. One guard stands around each call and each other step that scripts can nest.
///
/// Once a limit is passed, one error is logged and everything that is running unwinds: new guards read as false and
/// the interpreters return. The next outermost call starts afresh.
class ScriptGuard
{
public:
    static constexpr int kMaxDepth = 256;
    static constexpr uint32_t kDefaultStepLimit = 20'000'000;
    static constexpr int kMaxStringBytes = 1 << 24;
    static constexpr int kMaxStackValues = 1 << 22;

    ScriptGuard();
    ~ScriptGuard();
    ScriptGuard(const ScriptGuard&) = delete;
    ScriptGuard& operator=(const ScriptGuard&) = delete;

    explicit operator bool() const { return !s_stopped; }
    static bool isRunning() { return s_depth > 0; }
    static bool isStopped() { return s_stopped; }

    /// Counts a backward branch or the like; guards count themselves. False when the script must end.
    static bool step();

    /// False, and the script must end, when a text that it is building has become too long.
    static bool allowsString(int64_t bytes);

    /// The same for a value stack that has grown too high.
    static bool allowsStack(int values);

    /// Steps allowed within one outermost call.
    static void setStepLimit(uint32_t steps) { s_stepLimit = steps; }

private:
    static void stop(const char* reason);

    static inline int s_depth = 0;
    static inline uint32_t s_steps = 0;
    static inline uint32_t s_stepLimit = kDefaultStepLimit;
    static inline bool s_stopped = false;
};

}  // namespace swfplayer
