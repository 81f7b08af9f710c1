/*
 * Holds the compiled stages by name, along with the configuration header and the index of the
 * shader pak. The header becomes part of the stage names and of the pak keys, so it has to be
 * loaded before makeCodeKey or findShaderInfo is used; until then both work as if it were empty.
 * The pak text is split once into a map, and findShaderInfo rebuilds the same key format to look a
 * variant up.
 */
#include "ombrel/video/shader/ICodeShaderManager.h"

#include "ombrel/Log.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"

#include <algorithm>
#include <atomic>

namespace ombrel::video
{
namespace
{
/// Stands for a newline in the configuration header and in pak keys.
constexpr char kNewlineEscape = '^';
}  // namespace

unsigned ICodeShaderManager::removeUnused()
{
    // Programs go first, because a stage can become unused only when the programs that hold it are
    // gone. The result counts the programs alone.
    const unsigned removedShaders = IShaderManager::removeUnused();
    m_codes.removeAll();
    return removedShaders;
}

uint16_t ICodeShaderManager::addShaderCode(const boost::intrusive_ptr<IShaderCode>& code)
{
    return m_codes.insert(code->getName(), code);
}

std::string ICodeShaderManager::makeCodeKey(std::string_view prefix, std::string_view middle,
                                            std::string_view suffix) const
{
    return std::string(prefix).append(middle).append(suffix).append(getConfigurationHeader());
}

boost::intrusive_ptr<io::IReadFile> ICodeShaderManager::openFile(const std::string& name) const
{
    // Without a file system the answer is null, which the loaders treat like a missing file.
    return getFileSystem() ? getFileSystem()->openFile(name) : nullptr;
}

std::optional<std::string> ICodeShaderManager::readText(io::IReadFile& file, const std::string& name)
{
    std::string text(std::max(file.getSize(), 0), '\0');
    if (file.seek(0) && file.readExactly(text.data(), text.size()))
        return text;

    logf(ELL_ERROR, "error reading %s", name.c_str());
    return std::nullopt;
}

void ICodeShaderManager::loadConfigurationHeader(const std::string& fileName)
{
    if (m_header)
        return;

    if (const auto file = openFile(fileName))
    {
        // A failed read leaves the header unset, so a later call tries again.
        m_header = readText(*file, fileName);
        if (m_header)
            std::ranges::replace(*m_header, kNewlineEscape, '\n');
    }
    else if (static std::atomic_flag warned; !warned.test_and_set())
    {
        logf(ELL_WARNING, "%s not found; if you do not need one, create an empty one", fileName.c_str());
    }
}

void ICodeShaderManager::loadShaderPak(const std::string& directory)
{
    if (m_isPakLoaded)
        return;

    const std::string path = directory + "/file.map";
    if (const auto file = openFile(path))
    {
        // Set before the read, unlike the header: a pak that opens but cannot be read counts as
        // loaded and empty, and is not tried again.
        m_isPakLoaded = true;
        parseShaderPak(readText(*file, path).value_or(""));
    }
    else if (static std::atomic_flag warned; !warned.test_and_set())
    {
        logf(ELL_WARNING,
             "%s not found; if you do not use a shader pak, provide an %s (which can be empty in some cases)",
             path.c_str(), path.c_str());
    }
}

void ICodeShaderManager::parseShaderPak(std::string_view text)
{
    // Places counted from the semicolon that ends the value.
    constexpr size_t kPreprocessedFlag = 1;
    // In "12;1;0;a.vert;;" the value ends at 2, the flags are at 3 and 5, and the key starts at 7.
    // The key runs to the end of the line and may contain semicolons.
    constexpr size_t kDiscardFlag = 3;
    constexpr size_t kKey = 5;

    while (!text.empty())
    {
        std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack a newline; the minimum keeps the prefix within the text.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (text.starts_with('\r'))
            text.remove_prefix(1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        const size_t valueEnd = line.find(';');
        // Skips blank and short lines. The length check also ensures that both flag positions
        // exist and that the key's start is in range.
        if (valueEnd == line.npos || line.size() < valueEnd + kKey)
            continue;
        // Any character but '0' sets a flag. For a repeated key the first line wins, since emplace
        // does not overwrite.
        m_shaderInfos.emplace(line.substr(valueEnd + kKey), SShaderInfo{std::string(line.substr(0, valueEnd)),
                                                                        line[valueEnd + kPreprocessedFlag] != '0',
                                                                        line[valueEnd + kDiscardFlag] != '0'});
    }
}

const ICodeShaderManager::SShaderInfo* ICodeShaderManager::findShaderInfo(std::string_view sourceName,
                                                                          E_SHADER_TYPE type, std::string_view middle,
                                                                          std::string_view defines) const
{
    // A pak entry fits on one line, so the newlines of defines and header are escaped again.
    // Source "water", middle "m", defines "#define A\n" and an empty header give
    // "water.vert;m;#define A^" for a vertex type.
    std::string variant = std::string(defines).append(getConfigurationHeader());
    std::ranges::replace(variant, '\n', kNewlineEscape);

    std::string key(sourceName);
    key.append(type < EST_FIRST_FRAGMENT ? ".vert;" : ".frag;").append(middle).append(";").append(variant);

    const auto found = m_shaderInfos.find(key);
    return found == m_shaderInfos.end() ? nullptr : &found->second;
}
}  // namespace ombrel::video
