#pragma once

#include "ombrel/video/shader/IShaderCode.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <map>
#include <optional>

namespace ombrel::video
{
/// A shader manager that builds programs from source files and shares their compiled stages.
/// The header and the pak index are touched only on the graphics thread.
class ICodeShaderManager : public IShaderManager
{
public:
    /// What the pak index says about one variant of a source.
    struct SShaderInfo
    {
        std::string value;
        bool isPreprocessed = false;
        bool hasDiscard = false;
    };

    /// Also removes the stages that no program uses any more.
    unsigned removeUnused() override;

    boost::intrusive_ptr<IShaderCode> findShaderCode(std::string_view name) const { return m_codes.find(name); }
    uint16_t addShaderCode(const boost::intrusive_ptr<IShaderCode>& code);
    /// The name of a stage: the three texts and the configuration header in a row.
    std::string makeCodeKey(std::string_view prefix, std::string_view middle, std::string_view suffix) const;

    /// Loads the text that is part of every source; '^' in it stands for a newline. Does nothing once loaded.
    void loadConfigurationHeader(const std::string& fileName);
    std::string_view getConfigurationHeader() const { return m_header ? *m_header : std::string_view(); }

    /// Loads "file.map" of a directory: lines of `value;P;D;key`. Does nothing once loaded.
    void loadShaderPak(const std::string& directory);
    const SShaderInfo* findShaderInfo(std::string_view sourceName, E_SHADER_TYPE type, std::string_view middle,
                                      std::string_view defines) const;

protected:
    boost::intrusive_ptr<io::IReadFile> openFile(const std::string& name) const;
    /// The whole file; logs and answers nothing when it cannot be read in full.
    static std::optional<std::string> readText(io::IReadFile& file, const std::string& name);

private:
    void parseShaderPak(std::string_view text);

    core::detail::SIDedCollection<boost::intrusive_ptr<IShaderCode>> m_codes;
    std::optional<std::string> m_header;
    std::map<std::string, SShaderInfo, std::less<>> m_shaderInfos;
    bool m_isPakLoaded = false;
};
}  // namespace ombrel::video
