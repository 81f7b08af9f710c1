#pragma once

/// The hardware models that the game tells apart, by the index that `Platform::GetPlatformCode` gives and that the
/// device profiles, the saves and the movies use.
enum DeviceModel : int
{
    UnknownDevice = -1,
    IPhone1G = 0,
    IPhone3G = 1,
    IPhone3GS = 2,
    IPhone4 = 3,
    IPhone4S = 4,
    IPhone5 = 5,
    IPhoneOther = 6,
    IPod1G = 7,
    IPod2G = 8,
    IPod3G = 9,
    IPod4G = 10,
    IPod5G = 11,
    IPodOther = 12,
    IPad1 = 13,
    IPad2 = 14,
    IPadMini = 15,
    IPad3 = 16,
    IPad4 = 17,
};

inline constexpr int kDeviceModelCount = 18;

constexpr bool IsTablet(int model)
{
    return model >= IPad1 && model <= IPad4;
}

/// The models whose shaders read the car shadow's atlas in the old format, a frame's channel picked by a filter vector.
constexpr bool HasOldShadowFormat(int model)
{
    return model == IPhone4S || model == IPad2 || model == IPad3;
}
