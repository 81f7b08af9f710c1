#pragma once

/// Whether every block from `new` starts out zeroed. It does, except under the sanitizers.
bool IsAllocationZeroFilled();
