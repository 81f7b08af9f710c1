#pragma once

#include "swfplayer/core/geom/Matrix.h"
#include "swfplayer/text/TextRecord.h"

namespace swfplayer
{

/// Static text: runs of a font's outlines, each at a fixed place.
class TextDefinition final : public CharacterDef
{
public:
    explicit TextDefinition(MovieDefinitionSub& movie);

    /// Reads the body of DefineText or DefineText2, after the id.
    void read(Stream& in, TagType tag);
    void readCSMTextSettings(Stream& in) override { m_settings.read(in); }

    Rect getBound() const override { return m_bounds; }
    void display(Character& instance) override;

private:
    WeakPtr<MovieDefinitionSub> m_movie;
    Rect m_bounds;
    Matrix m_matrix;
    std::vector<TextRecord> m_records;
    TextSettings m_settings;
};

/// The font of that id in the movie. When there is none, that is logged.
Font* resolveFont(MovieDefinitionSub* movie, int id);

}  // namespace swfplayer
