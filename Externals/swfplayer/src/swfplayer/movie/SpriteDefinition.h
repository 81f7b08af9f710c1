#pragma once

#include "swfplayer/movie/MovieDefinitionSub.h"

namespace swfplayer
{

/// A movie clip symbol: a timeline of its own, with the dictionary of the movie around it.
class SpriteDefinition final : public Typed<SWFType::SpriteDefinition, MovieDefinitionSub>
{
public:
    /// Without a movie it is the single empty frame of a clip that a script made.
    SpriteDefinition(Player* player, MovieDefImpl* movie);

    /// Reads the body of a DefineSprite tag, after its id.
    void read(Stream& in);

    MovieDefImpl* getMovie() override;

    void addCharacter(int id, Ptr<CharacterDef> character) override;
    void addFont(int id, Ptr<CharacterDef> font) override;
    void addBitmapCharacter(int id, Ptr<CharacterDef> bitmap) override;
    void addSound(int id, Ptr<CharacterDef> sound) override;
    void exportResource(const String& name, int id, CharacterDef* resource) override;
    void addInitActionTag(std::unique_ptr<ExecuteTag> tag) override;
    void addFrameName(const String& name) override;

private:
    void initSymbolClass(Character& instance) override;

    WeakPtr<MovieDefImpl> m_movie;
};

}  // namespace swfplayer
