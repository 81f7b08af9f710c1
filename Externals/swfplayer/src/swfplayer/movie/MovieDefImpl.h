#pragma once

#include "swfplayer/movie/MovieDefinitionSub.h"

#include <array>
#include <map>

namespace swfplayer
{

class AbcDef;
class File;
class Root;

/// A movie file in memory. Every instance of the movie shares it.
class MovieDefImpl final : public Typed<SWFType::LoadedMovie, MovieDefinitionSub>
{
public:
    /// What the file says about itself, without effect on playing it.
    struct Description
    {
        std::map<uint32_t, String> scenes;       ///< by first frame
        std::map<uint32_t, String> frameLabels;  ///< of the scene data, by frame
        std::array<uint8_t, 16> debugId{};
        bool hasMetadata = false;
        bool isAs3 = false;
    };

    /// A definition that is known by a name. The definition is null for a class that is bound to no symbol.
    struct Resource
    {
        int id = 0;
        Ptr<CharacterDef> definition;
    };

    MovieDefImpl(Player* player, const String& url);
    ~MovieDefImpl() override;

    /// One empty frame, for the clips that ActionScript 3 makes from nothing.
    static Ptr<MovieDefImpl> createEmpty(Player* player);

    /// Reads the whole file. False when it is no movie; of a damaged one the frames before the damage stay usable.
    bool read(File& source);

    /// A new root with its root clip, which becomes the player's current root.
    Ptr<Root> createInstance();

    const String& getUrl() const { return m_url; }
    const Rect& getFrameRect() const { return m_frameRect; }
    /// In pixels, rounded up.
    float getWidth() const { return std::ceil(m_frameRect.width()); }
    float getHeight() const { return std::ceil(m_frameRect.height()); }
    /// Frames per second.
    float getFrameRate() const { return m_frameRate; }
    void setFrameRate(float rate) { m_frameRate = rate; }
    uint32_t getFileBytes() const { return m_fileEnd; }
    uint32_t getLoadedBytes() const { return m_loadedBytes; }
    Description& getDescription() { return m_description; }
    void addScene(uint32_t frame, const String& name) { m_description.scenes[frame] = name; }
    void addFrameLabel(uint32_t frame, const String& label) { m_description.frameLabels[frame] = label; }

    MovieDefImpl* getMovie() override { return this; }
    TagList getInitActions(int frame) const override { return tagsOf(m_initActions, frame); }
    bool hasInitActions() const override { return !m_initActions.empty(); }

    void addCharacter(int id, Ptr<CharacterDef> character) override { add(m_characters, id, std::move(character)); }
    void addFont(int id, Ptr<CharacterDef> font) override { add(m_fonts, id, std::move(font)); }
    void addBitmapCharacter(int id, Ptr<CharacterDef> bitmap) override;
    void addSound(int id, Ptr<CharacterDef> sound) override { add(m_sounds, id, std::move(sound)); }
    void exportResource(const String& name, int id, CharacterDef* resource) override;
    void addInitActionTag(std::unique_ptr<ExecuteTag> tag) override;
    void addBitmapInfo(BitmapInfo& bitmap) override;

    /// Takes over what `source` exports under the name, unless that is a font or the name is taken.
    void addImport(MovieDefImpl& source, int id, const String& name);
    void importAll(MovieDefImpl& source);
    /// Letter case counts.
    const Resource* getImportedResource(const String& name) const { return m_imports.get(name); }

    void addAbc(Ptr<AbcDef> abc);
    /// Runs the entry script of each byte code unit, the first time only.
    void runEntryScripts(ASObject& rootClip);
    /// Id 0 is the main timeline.
    void addSymbolClass(int id, const String& className);
    /// The sprite that a class is bound to, with its id; no definition when there is none.
    Resource findSymbolClassDefinition(const String& className);
    void initSymbolClass(Character& instance) override;

private:
    friend class MovieDefinitionSub;
    using Dictionary = IdHash<Ptr<CharacterDef>>;

    void add(Dictionary& dictionary, int id, Ptr<CharacterDef> definition);
    void readTags(Stream& in);

    String m_url;
    Rect m_frameRect;
    float m_frameRate = 30.0f;
    int m_version = 0;
    uint32_t m_fileEnd = 0;  ///< stream position
    uint32_t m_loadedBytes = 0;
    Description m_description;

    Dictionary m_characters;
    Dictionary m_fonts;
    Dictionary m_bitmapCharacters;
    Dictionary m_sounds;
    std::vector<Ptr<CharacterDef>> m_superseded;  ///< lost their id, but others may point to them
    std::vector<Ptr<BitmapInfo>> m_bitmapInfos;
    StringHash<Resource, String> m_exports;  ///< ignores letter case
    StringHash<Resource, String> m_imports;
    Playlists m_initActions;
    std::vector<Ptr<AbcDef>> m_abcUnits;
    IdHash<String> m_symbolClasses;
};

}  // namespace swfplayer
