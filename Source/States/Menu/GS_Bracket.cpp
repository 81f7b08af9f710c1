/*
 * Switches the menu scene to its bracket view on entry and has it place the bracket cars on exit.
 */
#include "States/Menu/GS_Bracket.h"

#include "Scenes/MenuScene.h"
#include "States/Menu/ShowroomView.h"

void GS_Bracket::OnPush()
{
    Reset();
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->EnterBracketView();
}

void GS_Bracket::OnExit(bool fullExit)
{
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->PlaceBracketCars();
    BaseState::OnExit(fullExit);
}
