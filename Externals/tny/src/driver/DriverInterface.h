#pragma once

#include "driver/DriverSourceInterface.h"

#include <memory>

namespace tny
{

struct BusRoutingChange;

/// The way out to the hardware, as the engine sees it. Safe on any thread.
class DriverInterface
{
public:
    virtual ~DriverInterface() = default;

    /// Fades the output out and holds every voice where it is.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Update(float dt) = 0;

    virtual void Set3DGeneralParameter(General3DParameter id, const Value3D& value) = 0;
    virtual void ApplyBusRoutingChange(const BusRoutingChange& change) = 0;

    /// Null while the output is not running.
    virtual std::unique_ptr<DriverSourceInterface> CreateDriverSource() = 0;
};

/// The driver for the host's audio output. Never null: one that could not start keeps trying.
std::unique_ptr<DriverInterface> CreateDriver();

}  // namespace tny
