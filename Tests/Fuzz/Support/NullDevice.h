#pragma once

#include "ombrel/IDevice.h"

namespace fuzz
{

/// The engine on an offscreen window with the null driver, whose resources are descriptions that keep the client's
/// data: readers that build engine objects run without a screen. Made on first use, and kept for the whole run.
ombrel::IDevice& NullDevice();

}  // namespace fuzz
