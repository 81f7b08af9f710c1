#pragma once

// The game's log: one line for each call, formatted as by printf. Safe on any thread.

[[gnu::format(printf, 1, 2)]] void LogDebug(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void LogInfo(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void LogWarning(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void LogError(const char* format, ...);
