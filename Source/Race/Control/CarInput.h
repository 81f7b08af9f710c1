#pragma once

#include <cstdint>

/// Who drives a car. Any other value behaves like None.
enum class eControlType : int
{
    Player = 0,
    Controller = 1,      ///< The computer driver or the showroom driver.
    RemoteFollower = 2,  ///< As Controller, but the controls are not stepped.
    None = 3,            ///< No controls: the car stands still.
    Grid = 4,            ///< Held on the grid.
    Remote = 5,          ///< Another player's car in a local multiplayer game.
};

/// The bits of the input flags, which the controls hand to the car every frame.
namespace CarInput
{
inline constexpr uint32_t Throttle = 1u << 0;
inline constexpr uint32_t Brake = 1u << 1;
inline constexpr uint32_t Reverse = 1u << 5;
inline constexpr uint32_t Hard = 1u << 6;    ///< The pedal goes down quickly.
inline constexpr uint32_t Gentle = 1u << 9;  ///< The pedal goes down slowly.
inline constexpr uint32_t DirectionChange = 1u << 10;
inline constexpr uint32_t SilentBrake = 1u << 11;  ///< Braking shows neither lights nor pitch.
inline constexpr uint32_t AssistBraking = 1u << 12;
}  // namespace CarInput
