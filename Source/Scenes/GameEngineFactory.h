#pragma once

#include "ombrel/IEngineFactory.h"

/// Gives the engine the game's file system and scene manager. One instance exists from static initialisation to exit.
class GameEngineFactory : public ombrel::IEngineFactory
{
public:
    boost::intrusive_ptr<ombrel::io::IFileSystem> createFileSystem() override;
    /// A `GameSceneManager` over a scene-graph culler.
    boost::intrusive_ptr<ombrel::scene::CSceneManager> createSceneManager(ombrel::video::IVideoDriver& driver,
                                                                          ombrel::io::IFileSystem& fileSystem) override;
};

/// Installed as the engine's factory while it lives; the device asks it for the file system and the scene manager.
extern GameEngineFactory g_gameEngineFactory;
