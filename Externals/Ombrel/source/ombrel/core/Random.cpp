#include "ombrel/core/Random.h"

namespace ombrel::core
{
namespace
{

/// With kRandomModulus, the second component of L'Ecuyer's combined generator of 1988.
constexpr int64_t kMultiplier = 40692;

int32_t g_state = kRandomStartState;

}  // namespace

int32_t random()
{
    g_state = static_cast<int32_t>(g_state * kMultiplier % kRandomModulus);
    return g_state;
}

void resetRandom(int32_t state)
{
    g_state = state;
}

}  // namespace ombrel::core
