#pragma once

#include <cstddef>
#include <string_view>

namespace test
{

/// Threads of this process whose system name (at most 15 bytes) begins with `prefix`. Counting by name keeps the
/// helper threads that the sanitizers start at moments of their own choosing out of the count.
size_t CountNamedThreads(std::string_view prefix);

}  // namespace test
