#pragma once

/// The layer's own console. It stays silent: what the web tools report goes through the host's log.
namespace cvwebtools::Console
{

/// Prints nothing and returns `level`.
int Print(int level, const char* format, ...);

}  // namespace cvwebtools::Console
