/*
 * Takes a snapshot of the host's device values for the ad links, filling in a stand-by value where
 * a missing identifier or country would leave a gap.
 */
#include "Online/Ads/Platform/AdDevice.h"

#include "Online/Ads/AdLinkQuery.h"
#include "host/Device.h"

AdDevice AdDevice::Current()
{
    const host::DeviceInfo& info = host::Device();
    AdDevice device;
    device.machine = info.machine;
    device.systemVersion = info.systemVersion;
    device.macAddress = host::MacAddress();
    device.advertisingId = host::AdvertisingIdentifier();
    device.vendorId = host::VendorIdentifier();
    if (device.advertisingId.empty())
        device.advertisingId = AdLink::kZeroUuid;
    if (device.vendorId.empty())
        device.vendorId = AdLink::kZeroUuid;
    device.country = info.locale.countryCode.empty() ? "XX" : info.locale.countryCode;
    // Also decides the product code, which `productCode` derives from this flag.
    device.isTablet = info.model.find("iPad") != std::string::npos;
    device.screenWidth = static_cast<float>(info.screenWidthPoints);
    device.screenHeight = static_cast<float>(info.screenHeightPoints);
    return device;
}
