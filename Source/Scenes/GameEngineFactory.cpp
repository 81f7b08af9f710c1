/*
 * Makes the game's file system and scene manager when the engine asks for them. Each call
 * allocates a new object, and the returned intrusive_ptr holds it for the caller.
 */
#include "Scenes/GameEngineFactory.h"

#include "Data/Archives/CCustomFileSystem.h"
#include "Scenes/GameSceneManager.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/video/IVideoDriver.h"

boost::intrusive_ptr<ombrel::io::IFileSystem> GameEngineFactory::createFileSystem()
{
    return new CCustomFileSystem();
}

boost::intrusive_ptr<ombrel::scene::CSceneManager> GameEngineFactory::createSceneManager(
    ombrel::video::IVideoDriver& driver, ombrel::io::IFileSystem& fileSystem)
{
    return new GameSceneManager(&driver, &fileSystem, new ombrel::scene::CSceneGraphCuller());
}

GameEngineFactory g_gameEngineFactory;
