#pragma once

#include "swfplayer/text/TextRecord.h"

namespace swfplayer
{

/// What each field starts with a copy of. Lengths are in pixels.
struct FieldFormat
{
    Rect bounds;
    Ptr<Font> font;
    float textHeight = 12.0f;
    RGBA textColor = {0, 0, 0, 255};
    ParagraphFormat paragraph;
    int maxChars = 0;
    bool wordWrap = false;  ///< text wraps either way
    bool multiline = false;
    bool password = false;
    bool readOnly = false;
};

/// A text field as a movie or a script defines it.
class EditTextDefinition final : public CharacterDef
{
public:
    explicit EditTextDefinition(MovieDefinitionSub& movie);
    /// For a script: read-only, in the default device font.
    EditTextDefinition(Player* player, int width, int height);

    /// Reads the body of DefineEditText, after the id.
    void read(Stream& in);
    void readCSMTextSettings(Stream& in) override { m_settings.read(in); }

    Rect getBound() const override { return m_format.bounds; }
    Character* createCharacterInstance(Character* parent, int id) override;

    /// Null for a script's field.
    MovieDefinitionSub* getMovie() const;
    const FieldFormat& getFormat() const { return m_format; }
    const TextSettings& getSettings() const { return m_settings; }
    const String& getInitialText() const { return m_initialText; }
    /// Empty unless the text is bound to a variable.
    const String& getVariableName() const { return m_variableName; }

    bool hasBorder() const { return m_hasBorder; }
    void setBorder(bool hasBorder) { m_hasBorder = hasBorder; }

private:
    WeakPtr<MovieDefinitionSub> m_movie;
    FieldFormat m_format;
    TextSettings m_settings;
    String m_initialText;
    String m_variableName;
    int m_fontId = TextRecord::kNoFont;
    bool m_hasBorder = false;
};

}  // namespace swfplayer
