#pragma once

#include "swfplayer/core/io/HostInterface.h"

/// The game's answers to the SWF player: font files from the font table, menu textures in the resolution that the
/// device wants, files through the engine's file system, and the player's log in the game's.
class MyHostInterface final : public swfplayer::HostInterface
{
public:
    bool getFontFile(const swfplayer::FontRequest& request, swfplayer::FontFile& answer) override;
    ombrel::video::TexturePtr loadTexture(const char* name, swfplayer::TextureSize& sizeHint) override;
    /// "_ultra" when the device asks for it and such a file exists; otherwise "_high" or "_low" before the extension.
    ombrel::video::TexturePtr loadTexture(const char* name) override;
    /// Always for reading; a ".ttf" from the folders, anything else from the archives first.
    std::unique_ptr<dravo::FileStream> openFile(const char* path, const char* mode) override;
    /// At debug level, so that script errors can be seen.
    void log(swfplayer::LogLevel level, const char* text) override;

    /// The name under which a menu texture is loaded, before the ultra-resolution attempt.
    std::string MakeTextureName(const char* name) const;

    bool m_forceHighRes = false;  ///< while set, "_high" whatever the device option
    bool m_forceLowRes = false;   ///< while set and not forced high, "_low"
};

/// The one instance, from static initialisation to the end of the program.
MyHostInterface& GetMenuHostInterface();

/// Replaces every occurrence, searching again from the start after each; `from` must not occur in `to`.
void ReplaceAllInString(std::string& text, const char* from, const char* to);
