#include "Scenes/SceneServices.h"

#include "States/BaseState.h"

namespace
{

SceneServices* g_installed = nullptr;

}  // namespace

/// The game's own, which answer as the plain ones while there is no game.
SceneServices& DefaultSceneServices();

SceneServices& SceneServices::Get()
{
    return g_installed ? *g_installed : DefaultSceneServices();
}

void SceneServices::Install(SceneServices* services)
{
    g_installed = services;
}

std::string_view SceneServices::GetCurrentStateName() const
{
    const BaseState* state = GetCurrentState();
    return state ? std::string_view(state->GetName()) : std::string_view();
}
