#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>
#include <string>

namespace ombrel::io
{
class IAttributes;
}

namespace ombrel::video
{
/// The members of `getShaderTypeNames` that the driver compiles; the values below 9 are vertex stages.
enum E_SHADER_TYPE : uint8_t
{
    EST_GLSL_ES_VERTEX = 6,
    EST_FIRST_FRAGMENT = 9,
    EST_GLSL_ES_FRAGMENT = 19,
};

/// One compiled stage, shared by all programs that use the same source and defines.
class IShaderCode : public IReferenceCounted
{
public:
    explicit IShaderCode(std::string name) : m_name(std::move(name)) {}

    const std::string& getName() const { return m_name; }

    virtual void writeAttributes(io::IAttributes& out) const = 0;
    virtual void readAttributes(io::IAttributes& in) = 0;

private:
    std::string m_name;
};
}  // namespace ombrel::video
