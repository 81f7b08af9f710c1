#pragma once

#include <string>

/// The values that every link of the ad views shares, read from the host when asked.
struct AdDevice
{
    std::string machine;        ///< "iPhone5,2"
    std::string systemVersion;  ///< "7.0"
    std::string macAddress;     ///< "XX:XX:XX:XX:XX:XX"; empty when it cannot be read
    std::string advertisingId;  ///< a UUID, or the zero UUID
    std::string vendorId;       ///< a UUID, or the zero UUID
    std::string country;        ///< the locale's, or "XX"
    bool isTablet = false;
    float screenWidth = 320.0f;   ///< points, upright: the short side
    float screenHeight = 568.0f;  ///< points

    static AdDevice Current();
    /// "SP2I" on a tablet, "SPH2" otherwise.
    std::string productCode() const { return isTablet ? "SP2I" : "SPH2"; }
};
