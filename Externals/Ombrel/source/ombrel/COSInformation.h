#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>
#include <string>

namespace ombrel
{

class COSInformation : public IReferenceCounted
{
public:
    explicit COSInformation(std::string version) : m_version(std::move(version)) {}

    const std::string& getOperatingSystemVersion() const { return m_version; }

    /// The kernel clock's ticks per second. False, with the value untouched, when the system does not tell.
    bool getClockRate(uint32_t* ticksPerSecond) const;

private:
    std::string m_version;
};

}  // namespace ombrel
