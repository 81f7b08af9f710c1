#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace GO
{

/// A device property: nothing, a number or a text.
using VariableAnyType = std::variant<std::monostate, int32_t, std::string>;

/// What the game knows about the device at start-up.
struct DeviceRecord
{
    std::string clientId;
    std::string manufacturer;
    std::string deviceName;  ///< Such as "iphone_5"
    std::string gpuName;     ///< The OpenGL renderer string
    int32_t cpuCores = 0;
    int32_t cpuFrequencyMHz = 0;
    int32_t memoryTotalMiB = 0;
    int32_t width = 0;  ///< Of the window in pixels, whichever way up it is
    int32_t height = 0;
};

/// The properties by which a profile file tells devices apart.
class CDeviceProperties
{
public:
    /// Sets DEVICE_ID, CLIENT_ID, MANUF, MODEL, GPU, CORES, CPUFMAX, MEM_T, W (the longer side) and H.
    void SetDeviceProperties(const DeviceRecord& device);

    VariableAnyType GetProperty(std::string_view key) const;
    /// The property as text, or the empty text when it is not stored or not a text.
    std::string GetText(std::string_view key) const;
    /// The property as a number, or 0 when it is not stored or not a number.
    int32_t GetInt(std::string_view key) const;

    /// A key, an operator and an operand, without blanks: "MEM_T>=512". Besides the comparisons there are "$$"
    /// (contains) and "!$" (does not contain).
    bool EvaluateCondition(std::string_view condition) const;

private:
    std::map<std::string, VariableAnyType, std::less<>> m_properties;
};

}  // namespace GO
