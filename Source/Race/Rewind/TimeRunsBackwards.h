#pragma once

/// True while the rewind or a replay last moved time backwards; the rewind and replay managers set it. Particles then
/// gather back into their emitters.
inline bool TimeRunsBackwards = false;
