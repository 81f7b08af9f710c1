#pragma once

#include <cstdint>

namespace test
{

/// Bytes that this program holds through `operator new`, which every C++ object takes, now. The graphics driver's own
/// C allocations are not among them, so that its caches and deferred releases do not hide what the game leaves behind.
/// -1 where the sanitizers keep the books.
int64_t CountedBytesInUse();

}  // namespace test
