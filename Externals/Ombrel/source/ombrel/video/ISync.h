#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>

namespace ombrel::video
{

enum class E_SYNC_TYPE : uint8_t
{
    CommandsComplete
};

/// A fence that the driver's pushSyncImpl places in the GPU's command stream.
class ISync : public IReferenceCounted
{
public:
    E_SYNC_TYPE getType() const { return m_type; }

    /// True once the GPU has passed the fence. A time-out of 0 only polls.
    virtual bool waitImpl(uint64_t timeoutNs) = 0;

protected:
    explicit ISync(E_SYNC_TYPE type) : m_type(type) {}

private:
    E_SYNC_TYPE m_type;
};

}  // namespace ombrel::video
