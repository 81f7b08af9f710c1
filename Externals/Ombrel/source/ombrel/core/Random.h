#pragma once

#include <cstdint>

namespace ombrel::core
{

inline constexpr int32_t kRandomModulus = 2147483399;
inline constexpr int32_t kRandomStartState = 0x0F0F0F0F;

/// The next value, in 1..kRandomModulus - 1, of the engine's one generator. For the main thread only.
int32_t random();

/// Restarts the sequence, so that a run can be repeated. The state must lie in the range of the values.
void resetRandom(int32_t state = kRandomStartState);

}  // namespace ombrel::core
