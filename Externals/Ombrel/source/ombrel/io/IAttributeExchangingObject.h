#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>

namespace ombrel::io
{

class IAttributes;

/// Says how much of an object's state is exchanged.
struct SAttributeExchangeOptions
{
    static constexpr uint32_t kWithRenderAttributes = 2;   ///< a whole value of `mode`
    static constexpr uint32_t kTransformationOnly = 0x10;  ///< a bit of `mode`

    uint32_t mode = 0;
};

/// An object that can store its state in an attribute container and restore it from one.
class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
    virtual void writeAttributes(IAttributes* /*out*/, const SAttributeExchangeOptions* /*options*/ = nullptr) const {}
    virtual void readAttributes(IAttributes* /*in*/, const SAttributeExchangeOptions* /*options*/ = nullptr) {}
};

}  // namespace ombrel::io
