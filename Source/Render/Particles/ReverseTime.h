#pragma once

namespace spark
{

/// True while a rewind or a replay runs time backwards; the rewind and replay managers set it. Particles then gather
/// back into their emitters.
inline bool g_reverseTime = false;

}  // namespace spark
