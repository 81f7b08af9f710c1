#include "cvwebtools/CvWebTools.h"

#include "host/Device.h"
#include "host/Reachability.h"

namespace cvwebtools
{
namespace
{

/// The bundle name from its first '.' on, or "iOSApp" when it has none.
std::string AppNameOf(const std::string& bundleName)
{
    const size_t dot = bundleName.find('.');
    return dot == std::string::npos ? "iOSApp" : bundleName.substr(dot);
}

/// The system's machine name holds at most 256 bytes.
constexpr size_t kMachineNameBytes = 256;

}  // namespace

CvWebTools::CreationSettings::CreationSettings()
{
    const host::DeviceInfo& device = host::Device();
    appName = AppNameOf(device.bundle.name);
    appVersion = device.bundle.version.empty() ? "0.0" : device.bundle.version;
    osVersion = device.systemVersion;
    deviceModel = device.machine.substr(0, kMachineNameBytes);
}

CvWebTools::CreationSettings::~CreationSettings() = default;

UrlConnectionSettings::UrlConnectionSettings() : m_caCertificatePath(host::CertificateAuthorityFile()) {}

}  // namespace cvwebtools
