/*
 * Loads a texture from an open file and, under ReadArchives, also from inside a zip archive. An
 * archive with a SPLIT entry gives two textures, colour and alpha, which are linked; one with a
 * MULTI entry gives the entry that bears the archive's own path. What fits neither case is treated
 * as a plain file. The loading itself is left to loadAndRegister, which is told the path and the
 * offset at which the data starts.
 */
#include "ombrel/Log.h"
#include "ombrel/io/archive/CZipReader.h"
#include "ombrel/video/image/ImageFile.h"
#include "ombrel/video/texture/CTextureManager.h"

namespace ombrel::video
{
namespace
{

struct SOpenEntry
{
    boost::intrusive_ptr<io::IReadFile> file;
    std::string name;
    int32_t dataOffset = 0;
};

/// Of the entries whose names begin so, the one stored first.
SOpenEntry openFirstEntry(io::CZipReader& archive, std::string_view prefix)
{
    int first = -1;
    for (int i = 0; i < archive.getFileCount(); ++i)
    {
        const io::SZipFileEntry& entry = archive.getFileEntry(i);
        // The test for first < 0 keeps -1 from being used as an index. With matches at data
        // offsets 4096 and 512 the second is taken; equal offsets keep the lower index.
        if (entry.lookupName.starts_with(prefix) &&
            (first < 0 || entry.dataOffset < archive.getFileEntry(first).dataOffset))
            first = i;
    }
    if (first < 0)
        return {};
    const io::SZipFileEntry& entry = archive.getFileEntry(first);
    return {archive.openFileByIndex(first), entry.lookupName, entry.dataOffset};
}

std::optional<uint32_t> readAlphaChannel(io::IReadFile& file, const char* key)
{
    // The file must be exactly four bytes long, or it counts as corrupt. The value is then checked
    // against ChannelCount because setLinkedTexture receives it as a channel number.
    const auto channel = file.getSize() == sizeof(uint32_t) ? readRecord<uint32_t>(file, 0) : std::nullopt;
    if (!channel)
        logf(ELL_ERROR, "loading %s: corrupt SPLIT file", key);
    else if (*channel >= SPixelFormatDesc::ChannelCount)
        logf(ELL_ERROR, "loading %s: invalid alpha channel: %d", key, static_cast<int>(*channel));
    else
        return channel;
    return std::nullopt;
}

}  // namespace

TexturePtr CTextureManager::loadTextureFromFile(const ReadFilePtr& file, const std::string& key)
{
    const std::string path = file->getFileName();
    const int32_t position = file->getPos();
    if (getOption(ReadArchives) && io::CZipReader::isZipFile(*file))
    {
        const auto archive = makeCounted<io::CZipReader>(file, true, true);
        if (const ReadFilePtr channelFile = archive->openFile("SPLIT"))
            return loadSplitTexture(*archive, *channelFile, path, key);

        int32_t offset = 0;
        if (const ReadFilePtr entry = archive->findFile("MULTI") >= 0 ? archive->openFile(path, &offset) : nullptr)
            return loadAndRegister(entry, path, offset, key);
    }
    return loadAndRegister(file, path, position, key);
}

TexturePtr CTextureManager::loadSplitTexture(io::CZipReader& archive, io::IReadFile& channelFile,
                                             const std::string& path, const std::string& key)
{
    const std::optional<uint32_t> channel = readAlphaChannel(channelFile, key.c_str());
    if (!channel)
        return nullptr;

    const SOpenEntry rgb = openFirstEntry(archive, "rgb");
    const SOpenEntry alpha = openFirstEntry(archive, "alpha");
    if (!rgb.file || !alpha.file)
    {
        // The text goes behind "no ", so with both halves gone the message reads "no rgb and no
        // alpha".
        const char* missing = rgb.file ? "alpha" : alpha.file ? "rgb" : "rgb and no alpha";
        logf(ELL_ERROR, "loading %s: incomplete split texture (no %s)", key.c_str(), missing);
        return nullptr;
    }

    TexturePtr texture = loadAndRegister(rgb.file, path, rgb.dataOffset, key, rgb.name);
    const std::string alphaKey = key + "-alpha";
    // For the key "stone" the alpha half is registered as "stone-alpha". If that key is taken
    // already, neither the load nor the linking happens here.
    if (texture && !findTexture(alphaKey))
        texture->setLinkedTexture(loadAndRegister(alpha.file, path, alpha.dataOffset, alphaKey, alpha.name), *channel);
    return texture;
}

}  // namespace ombrel::video
