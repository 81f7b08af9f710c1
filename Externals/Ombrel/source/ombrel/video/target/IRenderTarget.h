#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/rect.h"

#include <cstdint>

namespace ombrel::video
{

class IVideoDriver;

enum class E_ANTIALIASING_SETTING : uint8_t
{
    None,
    X2,
    X4,
    X4R,
    X8,
    X16,
    Inherited,  ///< Whatever the application's window was created with.
    Invalid = 255
};

/// Invalid for anything but None to X16.
E_ANTIALIASING_SETTING toAntialiasingSetting(int value);
const char* getAntialiasingSettingName(E_ANTIALIASING_SETTING setting);
uint32_t getSampleCount(E_ANTIALIASING_SETTING setting);

/// What the driver draws into: a screen, or a set of textures and render buffers.
class IRenderTarget : public IReferenceCounted
{
public:
    /// Clamps the rectangle to the target; it takes effect at once when this is the current target.
    void setViewport(const core::rect<int>& viewport);

    const core::rect<int>& getViewport() const { return m_viewport; }
    const core::dimension2d<int>& getSize() const { return m_size; }

    /// The samples asked for, as far as the driver has them.
    uint32_t getEffectiveSampleCount() const;

    /// Whether the target must be bound again even if it is bound already.
    virtual bool isDirty() const { return m_dirty; }

    virtual void bind() = 0;
    virtual void unbind() = 0;

protected:
    IRenderTarget(IVideoDriver* driver, const core::dimension2d<int>& size, E_ANTIALIASING_SETTING antialiasing);

    IVideoDriver* m_driver;
    core::dimension2d<int> m_size;
    core::rect<int> m_viewport;
    E_ANTIALIASING_SETTING m_antialiasing;
    bool m_dirty = true;
};

}  // namespace ombrel::video
