/*
 * Gives the profile code its game and menu hooks: Install sets the object to use, and Get returns
 * it, or a shared default object while none is set.
 */
#include "Profile/ProfileHooks.h"

#include "Profile/ProfileSaveManager.h"

namespace
{

ProfileGameHooks* g_gameHooks = nullptr;
ProfileMenuHooks* g_menuHooks = nullptr;

}  // namespace

ProfileGameHooks& ProfileGameHooks::Get()
{
    static ProfileGameHooks defaults;
    return g_gameHooks ? *g_gameHooks : defaults;
}

void ProfileGameHooks::Install(ProfileGameHooks* hooks)
{
    // The pointer is kept without taking ownership, so the object must outlive its use; null
    // brings the defaults back.
    g_gameHooks = hooks;
}

ProfileMenuHooks& ProfileMenuHooks::Get()
{
    static ProfileMenuHooks defaults;
    return g_menuHooks ? *g_menuHooks : defaults;
}

void ProfileMenuHooks::Install(ProfileMenuHooks* hooks)
{
    g_menuHooks = hooks;
}

void ProfileMenuHooks::SetTutorialStepDone(TutorialStep step)
{
    GetCurrentProfile().SetTutorialDone(step, true);
}
