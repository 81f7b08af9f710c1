#pragma once

#include "ombrel/video/texture/CTextureManager.h"

namespace ombrel::video
{

/// Switches a texture manager option on or off for the loads that the calling thread makes within a scope. Other
/// threads, and this one after the scope, see the shared setting.
class CScopedTextureOption
{
public:
    CScopedTextureOption(CTextureManager& manager, CTextureManager::Option option, bool on)
        : m_scope(manager.m_options.scope(option, on))
    {
    }

private:
    core::CThreadScopedOptions::CScope m_scope;
};

}  // namespace ombrel::video
