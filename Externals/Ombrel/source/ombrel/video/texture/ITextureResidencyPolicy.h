#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/video/texture/STextureBudget.h"

namespace ombrel::video
{

/// Decides how a file texture is loaded and how long it stays. The answers given here are the engine's; an
/// application overrides those it wants otherwise.
class ITextureResidencyPolicy : public IReferenceCounted
{
public:
    ITextureResidencyPolicy(uint32_t budgetBytes, CTextureManager& manager) : m_budget(budgetBytes, manager) {}

    /// Top mip levels that are not loaded.
    virtual uint32_t levelsToSkip(const ITexture&) const { return 0; }
    /// Whether only one of the file's mip levels is loaded.
    virtual bool reducesChain(const ITexture&) const { return false; }
    /// Whether the placeholder is all that is ever loaded.
    virtual bool skipsLoadingTask(const ITexture&) const { return false; }
    /// Whether the loading task starts at once, instead of at the texture's first use.
    virtual bool wantsLoadingTask(const ITexture&) const { return false; }
    /// Whether the texture may load in the background; if not, it loads on the calling thread.
    virtual bool allowsPlaceholder(const ITexture&) const { return true; }
    virtual uint32_t placeholderLevelCount(const ITexture&) const { return 2; }
    /// A ready placeholder, instead of one made from the file's smallest levels.
    virtual TexturePtr getPlaceholder(const ITexture&) const { return nullptr; }

    virtual bool reserve(ITexture& texture) { return m_budget.reserve(texture); }
    virtual bool remove(ITexture& texture) { return m_budget.remove(texture); }
    virtual void touch(ITexture& texture) { m_budget.touch(texture); }
    virtual bool canReserve(uint32_t byteCount) { return m_budget.canReserve(byteCount); }

    const STextureBudget& getBudget() const { return m_budget; }

private:
    STextureBudget m_budget;
};

/// Chooses the residency policy of each texture; this one gives the same policy to all.
class ITextureResidencyPolicyProvider : public IReferenceCounted
{
public:
    explicit ITextureResidencyPolicyProvider(boost::intrusive_ptr<ITextureResidencyPolicy> policy)
        : m_policy(std::move(policy))
    {
    }

    virtual boost::intrusive_ptr<ITextureResidencyPolicy> getPolicy(const ITexture&) const { return m_policy; }

private:
    boost::intrusive_ptr<ITextureResidencyPolicy> m_policy;
};

}  // namespace ombrel::video
