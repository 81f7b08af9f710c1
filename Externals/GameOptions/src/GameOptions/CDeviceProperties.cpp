/*
 * Keeps the device's properties under short keys and tests textual conditions against them. A
 * condition is split at its operator; the left part looks up a property, and the right part is
 * compared with it as a number or as a text, depending on how the property is stored. The
 * properties have to be set before a condition is evaluated.
 */
#include "GameOptions/CDeviceProperties.h"

#include "GameOptions/Log.h"
#include "trevik/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <compare>
#include <cstdlib>

namespace GO
{
namespace
{

using Test = bool (*)(const VariableAnyType& value, const std::string& operand);

// The stored type decides the comparison. A number is compared with the number at the start of the
// operand, which counts as 0 when there is none; texts compare character by character, case
// included, so "10" sorts before "9".
std::partial_ordering Compare(const VariableAnyType& value, const std::string& operand)
{
    if (const auto* number = std::get_if<int32_t>(&value))
        return *number <=> std::strtol(operand.c_str(), nullptr, 10);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text <=> operand;
    // Unordered makes the six comparison tests false, so none of them holds for a missing
    // property.
    return std::partial_ordering::unordered;
}

template <bool (*Holds)(std::partial_ordering)>
bool Compares(const VariableAnyType& value, const std::string& operand)
{
    return Holds(Compare(value, operand));
}

/// A missing property is neither equal nor different.
bool IsDifferent(std::partial_ordering order)
{
    return std::is_lt(order) || std::is_gt(order);
}

bool Contains(const VariableAnyType& value, const std::string& operand)
{
    const auto* text = std::get_if<std::string>(&value);
    return text && text->find(operand) != std::string::npos;
}

bool Lacks(const VariableAnyType& value, const std::string& operand)
{
    // Also true for a number or a missing property, as neither contains a text.
    return !Contains(value, operand);
}

/// The first of these that occurs anywhere in a condition is its operator.
constexpr std::pair<std::string_view, Test> kOperators[] = {
    {"<=", Compares<std::is_lteq>},
    {">=", Compares<std::is_gteq>},
    {"<", Compares<std::is_lt>},
    {">", Compares<std::is_gt>},
    {"!=", Compares<IsDifferent>},
    {"=", Compares<std::is_eq>},
    {"!$", Lacks},
    {"$$", Contains},
};

}  // namespace

void CDeviceProperties::SetDeviceProperties(const DeviceRecord& device)
{
    const auto setText = [this](const char* key, const char* label, const std::string& text) {
        m_properties[key] = text;
        Print("[GameOptions] >>> %s = %s", label, text.c_str());
    };
    const auto setNumber = [this](const char* key, const char* label, int32_t number) {
        m_properties[key] = number;
        Print("[GameOptions] >>> %s = %i", label, number);
    };
    setText("DEVICE_ID", "device_id", trevik::DeviceInfo::GetHashedMacAddress());
    setText("CLIENT_ID", "client_id", device.clientId);
    setText("MANUF", "manufacturer", device.manufacturer);
    setText("MODEL", "deviceName", device.deviceName);
    setText("GPU", "gpuName", device.gpuName);
    setNumber("CORES", "cpuCores", device.cpuCores);
    setNumber("CPUFMAX", "cpuFrequency", device.cpuFrequencyMHz);
    setNumber("MEM_T", "memoryTotal", device.memoryTotalMiB);
    // An upright 640 x 1136 window and a sideways 1136 x 640 one both give W 1136 and H 640.
    setNumber("W", "width", std::max(device.width, device.height));
    setNumber("H", "height", std::min(device.width, device.height));
}

VariableAnyType CDeviceProperties::GetProperty(std::string_view key) const
{
    const auto found = m_properties.find(key);
    return found == m_properties.end() ? VariableAnyType() : found->second;
}

bool CDeviceProperties::EvaluateCondition(std::string_view condition) const
{
    // The table's order matters: "MEM_T>=512" is split at ">=" into "MEM_T" and "512". Were ">"
    // tried first, the operand would be "=512", which reads as 0.
    for (const auto& [symbol, test] : kOperators)
    {
        if (const size_t position = condition.find(symbol); position != condition.npos)
            return test(GetProperty(condition.substr(0, position)),
                        std::string(condition.substr(position + symbol.size())));
    }
    // Without an operator there is nothing to test, and the condition fails.
    return false;
}

}  // namespace GO

std::string GO::CDeviceProperties::GetText(std::string_view key) const
{
    const GO::VariableAnyType value = GetProperty(key);
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

int32_t GO::CDeviceProperties::GetInt(std::string_view key) const
{
    const GO::VariableAnyType value = GetProperty(key);
    const int32_t* number = std::get_if<int32_t>(&value);
    return number ? *number : 0;
}
