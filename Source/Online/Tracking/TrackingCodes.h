#pragma once

#include <cstdint>

/// Coded values that several tracking events share.
namespace TrackingCodes
{

inline constexpr int32_t kSettingOn = 119375;
inline constexpr int32_t kSettingOff = 119376;

/// An on/off setting as events carry it.
constexpr int32_t OnOff(bool on)
{
    return on ? kSettingOn : kSettingOff;
}

}  // namespace TrackingCodes
