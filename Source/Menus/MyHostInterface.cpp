/*
 * Serves the SWF player's requests for fonts, textures, files and logging. Fonts are answered as a
 * path found through the host font table, textures as objects from the driver's texture manager
 * under a name with a resolution suffix, and files as open streams. The driver and the file system
 * are fetched from the player's current context on each request, so without a context textures
 * give null and file opening falls back to the player's own streams. A single static object
 * answers, and its two force flags influence later texture names.
 */
#include "Menus/MyHostInterface.h"

#include "App/Core/Log.h"
#include "App/Text/StringManager.h"
#include "GameOptions/GameOptions.h"
#include "Menus/HostFonts.h"
#include "dravo/file/FileFlags.h"
#include "dravo/file/FileStream.h"
#include "ombrel/IDevice.h"
#include "ombrel/io/DravoStream.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/DriverFeatures.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CScopedTextureOption.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "swfplayer/host/Context.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

MyHostInterface g_hostInterface;

ombrel::video::IVideoDriver* GetDriver()
{
    const swfplayer::Context* context = swfplayer::getContext();
    return context ? context->getVideoDriver() : nullptr;
}

ombrel::io::IFileSystem* GetFileSystem()
{
    const ombrel::video::IVideoDriver* driver = GetDriver();
    return driver && driver->getDevice() ? driver->getDevice()->getFileSystem() : nullptr;
}

unsigned GetCurrentLanguage()
{
    // Language 0 stands in while there is no string manager, so a font can be looked up even then.
    return g_stringManager ? static_cast<unsigned>(StringManager::GetInstance().GetLanguage()) : 0u;
}

/// The player reads only from framework file streams, so the content of an archive entry is handed over through an
/// unnamed temporary file, which goes when the stream is closed.
std::unique_ptr<dravo::FileStream> StreamOverContent(const std::vector<char>& content)
{
    std::string path = (std::filesystem::temp_directory_path() / "speedhall-menu-XXXXXX").string();
    // mkstemp creates and opens the file and writes the chosen name over the X characters, which
    // is why it needs the string's own buffer.
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return nullptr;
    // Empty content counts as written and yields an empty file; a short write counts as failure.
    const bool written =
        content.empty() || write(descriptor, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    close(descriptor);
    auto stream = written ? std::make_unique<dravo::FileStream>(path, dravo::FileFlags::Read) : nullptr;
    // Must follow the opening above, which goes by name; afterwards the open stream alone keeps
    // the content reachable. It also runs when writing failed, so no file stays behind.
    std::remove(path.c_str());
    if (stream && !stream->IsOpen())
        stream.reset();
    return stream;
}

}  // namespace

MyHostInterface& GetMenuHostInterface()
{
    return g_hostInterface;
}

void ReplaceAllInString(std::string& text, const char* from, const char* to)
{
    // An empty pattern would be found at position 0 every time and the loop would not end.
    const std::string_view pattern = from;
    if (pattern.empty())
        return;
    // Starting over also catches matches that a replacement creates: removing "_hd" from "_h_hdd"
    // leaves "_hd", which the next round removes as well.
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern))
        text.replace(at, pattern.size(), to);
}

bool MyHostInterface::getFontFile(const swfplayer::FontRequest& request, swfplayer::FontFile& answer)
{
    if (request.name.empty())
        return false;
    const HostFontEntry* entry = FindHostFont(GetCurrentLanguage(), request.name.c_str(), request.bold, request.italic);
    if (!entry)
        return false;

    const std::string path = std::string(GetHostFontDirectory()) + "/" + entry->fileName;
    std::string resolved = path;
    // Opened only to learn where the framework finds the file; the stream closes at the end of
    // this statement. If it does not open, the path built from the table is kept.
    if (auto stream = swfplayer::createFileStream(path.c_str(), "rb"); stream && stream->IsOpen())
        resolved = stream->GetPathAndLocation().path.substr(0, 256);
    answer.path = swfplayer::String(resolved);
    answer.loadWholeFile = true;

    const ombrel::io::IFileSystem* files = GetFileSystem();
    // The answer is already filled in at this point, even for a font that does not exist, so the
    // caller must go by the return value.
    return (files && files->fileExists(resolved)) || std::filesystem::exists(resolved);
}

ombrel::video::TexturePtr MyHostInterface::loadTexture(const char* name, swfplayer::TextureSize& /*sizeHint*/)
{
    return loadTexture(name);
}

std::string MyHostInterface::MakeTextureName(const char* name) const
{
    std::string result = name ? name : "";
    const size_t dot = result.rfind('.');
    if (dot == std::string::npos)
        return result;
    // These names are used unchanged, wherever in the path the text occurs.
    if (result.find("gp_") != std::string::npos || result.find("car_0") != std::string::npos)
        return result;
    // Forcing high wins over forcing low, and the device option is read only when neither is set.
    // With both flags clear and the option off, "bg.tga" becomes "bg_low.tga".
    const bool high =
        m_forceHighRes || (!m_forceLowRes && GameOptions::GetBoolValue("use_menu_high_res_texture", false));
    result.insert(dot, high ? "_high" : "_low");
    return result;
}

ombrel::video::TexturePtr MyHostInterface::loadTexture(const char* name)
{
    ombrel::video::IVideoDriver* driver = GetDriver();
    if (!name || !*name || !driver || !driver->getTextureManager())
        return nullptr;

    std::string fileName = name;
    bool chosen = false;
    if (GameOptions::GetBoolValue("use_menu_ultra_res_texture", false))
    {
        std::string ultra = fileName;
        if (const size_t dot = ultra.rfind('.'); dot != std::string::npos)
            ultra.insert(dot, "_ultra");
        // Runs after the suffix is inserted: "logo_hd.png" becomes "logo_hd_ultra.png" and then
        // "logo_ultra.png".
        ReplaceAllInString(ultra, "_hd", "");
        if (ombrel::io::IFileSystem* files = GetFileSystem(); files && files->fileExists(ultra))
        {
            fileName = ultra;
            chosen = true;
        }
    }
    // Starts again from the name as given, so "_hd" is kept here. Unlike the ultra name, this one
    // is not checked for existence before the texture manager gets it.
    if (!chosen)
        fileName = MakeTextureName(name);

    ombrel::video::CTextureManager& textures = *driver->getTextureManager();
    // This option and the two below must be named variables to cover the getTexture call;
    // temporaries would end with their own statement.
    const ombrel::video::CScopedTextureOption bindAfterLoad(textures, ombrel::video::CTextureManager::BindAfterLoad,
                                                            true);
    const ombrel::video::CScopedDriverOption warmUp(*driver, ombrel::video::EDO_TEXTURE_WARM_UP, true);
    const ombrel::video::CScopedDriverOption mipmaps(*driver, ombrel::video::EDO_CREATE_MIPMAPS, false);
    return textures.getTexture(fileName);
}

std::unique_ptr<dravo::FileStream> MyHostInterface::openFile(const char* path, const char* /*mode*/)
{
    if (!path || !*path)
        return nullptr;
    const std::string name = path;
    if (name.find(".ttf") != std::string::npos)
    {
        auto stream = std::make_unique<dravo::FileStream>();
        if (!ombrel::io::openDravoFileStream(*stream, name, dravo::FileFlags::Read))
            return nullptr;
        return stream;
    }

    ombrel::io::IFileSystem* files = GetFileSystem();
    if (!files)
    {
        auto stream = swfplayer::createFileStream(path, "rb");
        return stream && stream->IsOpen() ? std::move(stream) : nullptr;
    }
    const boost::intrusive_ptr<ombrel::io::IReadFile> file = files->openFile(name);
    if (!file)
        return nullptr;
    std::vector<char> content(static_cast<size_t>(std::max(file->getSize(), 0)));
    // A partial read gives no stream at all, so the player does not parse a truncated file.
    if (!content.empty() &&
        file->read(content.data(), static_cast<uint32_t>(content.size())) != static_cast<int32_t>(content.size()))
    {
        LogWarning("Menu file %s could not be read whole", path);
        return nullptr;
    }
    return StreamOverContent(content);
}

void MyHostInterface::log(swfplayer::LogLevel level, const char* text)
{
    if (!text)
        return;
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (level == swfplayer::LogLevel::Error)
        LogDebug("Menus: error: %s", line.c_str());
    else
        LogDebug("Menus: %s", line.c_str());
}
