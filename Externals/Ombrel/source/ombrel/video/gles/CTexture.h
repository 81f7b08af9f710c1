#pragma once

#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{

class CCommonGLDriver;
struct SGLMemoryCounters;

/// A texture's OpenGL ES object: created at the first bind, and brought up to date at every later one.
class CTexture final : public ITexture
{
public:
    /// What the texture added to the driver's memory counters.
    struct SCountedBytes
    {
        void addTo(SGLMemoryCounters& counters, int sign) const;

        int64_t stored = 0;
        int64_t requested = 0;  ///< What the format that was asked for would take.
        int64_t renderTarget = 0;
    };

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
    void createObject();
    void countMemory();
    /// False where only whole levels can be specified anew.
    bool canReplacePixels() const;

    // These use the driver's binding cache, so they are for the drawing thread.
    bool isOnActiveUnit() const;
    void bindToActiveUnit();
    void forgetUnits() const;

    // These need the texture bound to the active unit.
    void applyChanges();
    void updateParameters(const SSamplerState& state);
    void updateData(bool initial);
    bool allocateStorage();
    void uploadLevel(uint32_t face, uint32_t level, bool allocate);
    void generateBoundMipmaps();

    CCommonGLDriver& m_glDriver;
    uint32_t m_glName = 0;
    SCountedBytes m_countedBytes;
    /// The object is new, or another context changed it: what the binding cache says about it does not count.
    std::atomic<bool> m_needsRebind = false;
};

}  // namespace ombrel::video
