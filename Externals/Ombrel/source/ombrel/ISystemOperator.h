#pragma once

#include "ombrel/IReferenceCounted.h"

namespace ombrel
{

/// The operating system's services that the GUI reaches through the device. The desktop has no clipboard that the
/// engine may use: copying does nothing and the clipboard reads as empty.
class ISystemOperator : public virtual IReferenceCounted
{
public:
    virtual void copyToClipboard(const char* /*text*/) const {}
    /// Null when the clipboard holds no text.
    virtual const char* getTextFromClipboard() const { return nullptr; }
};

}  // namespace ombrel
