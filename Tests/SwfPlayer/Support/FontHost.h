#pragma once

#include "Support/TestFiles.h"
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/text/fonts/GlyphSource.h"

namespace swfplayer
{

/// A host whose fonts are the fixtures named after them: "ArialB.ttf" for bold Arial, or a ".fnt" file.
class FontHost : public RecordingHost
{
public:
    bool getFontFile(const FontRequest& font, FontFile& file) override
    {
        for (const char* extension : {".ttf", ".fnt"})
        {
            const std::filesystem::path path =
                test::Fixture(getFontKey(font.name, font.bold, font.italic).append(extension).c_str());
            if (std::filesystem::exists(path))
            {
                file.path = path.c_str();
                return true;
            }
        }
        return false;
    }
};

}  // namespace swfplayer
