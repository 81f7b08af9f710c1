#pragma once

#include "ombrel/core/vector3d.h"

#include <string>

class CarManager;
class DataBase;
class NavLineManager;
class RacerBase;

namespace ombrel::io
{
class IFileSystem;
}
namespace ombrel::video
{
class IVideoDriver;
}

/// What race cars, physics, drivers, cameras and the data loaders ask of the game. `Game` implements it; `GetGameInput`
/// answers the global one. Game thread only.
class IGameServices
{
public:
    virtual ~IGameServices() = default;

    /// Null without a scene.
    virtual RacerBase* GetLocalPlayer() = 0;
    /// Null without a device.
    virtual ombrel::video::IVideoDriver* GetVideoDriver() = 0;
    /// The racing phase is current.
    virtual bool IsRacing() = 0;
    virtual NavLineManager& GetNavLineManager() = 0;
    virtual int GetLapCount() = 0;
    /// While the race intro or the countdown runs.
    virtual bool IsRaceStarting() = 0;
    /// While the race intro runs.
    virtual bool IsRaceIntro() = 0;
    virtual void Unused() {}
    /// The racing phase is current and the scene's race clock runs.
    virtual bool IsRaceRunning() = 0;
    /// Hands a touch drag to the current scene's camera.
    virtual bool OrbitCamera(ombrel::core::vector3df delta, int a, int b, int c) = 0;
    virtual bool WasKeyReleased(int key) = 0;
    virtual bool WasKeyPressed(int key) = 0;
    virtual bool IsKeyDown(int key) = 0;
    virtual CarManager& GetCarManager() = 0;
    virtual ombrel::io::IFileSystem* GetFileSystem() = 0;
    /// The top state's name equals `name`; false on an empty stack.
    virtual bool IsCurrentState(const char* name) = 0;
    virtual bool AreMotionSensorsOn() = 0;
    virtual ombrel::core::vector3df GetSecondFilterVector() = 0;
    virtual float GetSecondFilterAngleZX() = 0;
    virtual ombrel::core::vector3df GetMotionFilterVector() = 0;
    virtual int GetOrientation() = 0;
    virtual DataBase& GetDataBase() = 0;
    /// The default of the data base's entry 11.
    virtual int GetDataBaseEntry11Default() { return 1; }
    virtual const std::string& GetBasePath() = 0;
    /// Registers an item's default price, as a car of the given tier.
    virtual void RegisterPrice(int itemId, int priceType, int priceValue, std::string itemKey, int tier) = 0;
    /// The race-start flag is set and the race-intro flag is clear.
    virtual bool IsCountdownRunning() = 0;
};

/// The global `Game`'s services. Only while the game exists.
IGameServices& GetGameInput();
