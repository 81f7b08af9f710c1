#pragma once

namespace swfplayer
{

/// Hand one line of at most 999 characters to the host, if there is one. The format carries the line end.
[[gnu::format(printf, 1, 2)]] void logError(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void logMessage(const char* format, ...);

/// Logs the text as a message, with a line end.
void logText(const char* text);

}  // namespace swfplayer
