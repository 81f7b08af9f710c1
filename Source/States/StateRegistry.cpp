#include "States/GS_Init.h"
#include "States/StateTables.h"
#include "States/SubStatePause.h"

namespace
{

GS_Init g_init;
SubStatePause g_pause;

}  // namespace

void RegisterGameStates()
{
    g_stateSlots[static_cast<size_t>(StateSlot::Init)] = {&g_init, false};
    g_subStates[static_cast<size_t>(SubStateIndex::Pause)] = &g_pause;
}
