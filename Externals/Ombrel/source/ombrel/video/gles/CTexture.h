#pragma once

#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{

class CCommonGLDriver;

/// A texture's OpenGL ES object: created at the first bind, and brought up to date at every later one.
class CTexture final : public ITexture
{
public:
    CTexture(std::string_view name, CCommonGLDriver& driver, const STextureDesc& desc, E_PIXEL_FORMAT sourceFormat,
             E_TEXTURE_LAYOUT sourceLayout);
    ~CTexture() override;

    /// 0 until the first bind.
    uint32_t getGLName() const { return m_glName; }
    uint32_t getGLTarget() const;

private:
    friend class CCommonGLDriver;
    class ScopedBinding;

    bool bindImpl(uint32_t flags, uint32_t waitLimitMs) override;
    bool unbindImpl(uint32_t flags, uint32_t waitLimitMs) override;
    void mapImpl(E_TEXTURE_ACCESS access) override;
    void generateMipmapsImpl() override;

    void deferBind(uint32_t flags, uint32_t waitLimitMs);

    // These work on the texture that is bound to the active unit.
    void initialize();
    void applyChanges();
    void updateParameters(const SSamplerState& state);
    void updateData(bool initial);
    bool allocateStorage();
    void uploadLevel(uint32_t face, uint32_t level, bool allocate);
    void generateBoundMipmaps();

    CCommonGLDriver& m_glDriver;
    uint32_t m_glName = 0;
    uint32_t m_countedBytes = 0;        ///< What this texture added to the driver's memory counters.
    uint32_t m_countedSourceBytes = 0;  ///< The same in the format that was asked for.
    /// Another context changed the object, and the drawing context sees that only after binding it again.
    std::atomic<bool> m_needsRebind = false;
};

}  // namespace ombrel::video
