#pragma once

#include <cstdint>

namespace cvwebtools
{

class CvWebToolsCore;

/// Ends an instance whose last holder has let go: waits up to `waitMs` for its transfers, stops and joins its threads
/// and frees it. The caller has already begun the instance's shutdown and hands over its last reference.
void WindDown(CvWebToolsCore* core, uint32_t waitMs);

/// The same on the web tools' own reaper thread, so that the holder, often the game thread, never waits for a
/// transfer or a join. The thread starts with the first instance handed over and, at the end of the process, winds
/// down what it still holds before it ends; from then on the call winds down on the caller's thread.
void WindDownInBackground(CvWebToolsCore* core, uint32_t waitMs);

/// Waits until every instance handed to the reaper so far has been freed.
void WaitForBackgroundWindDowns();

}  // namespace cvwebtools
