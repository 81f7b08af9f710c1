#pragma once

#include "States/SubState.h"

/// The race-flow step of the pause screens. The pause menu's work belongs to its state, so this does nothing.
class SubStatePause : public SubState
{
};
