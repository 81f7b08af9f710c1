#include "App/StartCheck.h"
#include "Platform/NewDelegate.h"
#include "Scenes/GameEngineFactory.h"

/// Links the factory in, which gives the engine the game's file system and scene manager.
const void* volatile g_linkedEngineFactory = &g_gameEngineFactory;

int main(int argc, char** argv)
{
    if (!CheckGameCanStart())
        return 1;
    NewDelegate delegate;
    return dravo::Main(argc, argv, delegate);
}
