#pragma once

#include "States/SubState.h"

/// The race-flow step of a race that is loaded but neither running nor paused (screen 37). It does nothing, so the
/// scene stands still under whatever the screen shows.
class SubStateIdle : public SubState
{
};
