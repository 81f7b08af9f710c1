/*
 * Keeps the nesting depth, step count and stop flag in static state that all guards share. Once a
 * limit sets the flag, it holds until the outermost guard is destroyed, which also clears the step
 * count.
 */
#include "swfplayer/core/function/ScriptGuard.h"

#include "swfplayer/core/io/Log.h"

namespace swfplayer
{

ScriptGuard::ScriptGuard()
{
    if (++s_depth > kMaxDepth)
        stop("it nests too deeply");
    step();
}

ScriptGuard::~ScriptGuard()
{
    if (--s_depth > 0)
        return;
    s_steps = 0;
    s_stopped = false;
}

bool ScriptGuard::step()
{
    if (s_depth > 0 && ++s_steps > s_stepLimit)
        stop("it runs too long");
    return !s_stopped;
}

bool ScriptGuard::allowsString(int64_t bytes)
{
    if (bytes > kMaxStringBytes)
        stop("a string is too long");
    return bytes <= kMaxStringBytes;
}

bool ScriptGuard::allowsStack(int values)
{
    if (values > kMaxStackValues)
        stop("its stack is too high");
    return values <= kMaxStackValues;
}

void ScriptGuard::stop(const char* reason)
{
    if (!s_stopped)
        logError("error: script stopped: %s\n", reason);
    // Outside any guard the flag stays false, since no destructor would follow to clear it.
    s_stopped = s_depth > 0;
}

}  // namespace swfplayer
