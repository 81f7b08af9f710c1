#pragma once

#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/movie/ExecuteTag.h"
#include "swfplayer/movie/TagLoaders.h"

#include <optional>
#include <vector>

namespace swfplayer
{

class ASArray;
class MovieDefImpl;
struct CxForm;
struct Matrix;

/// The sound that streams along a timeline.
struct SoundStream
{
    int handle = -1;  ///< in the sound handler
    int format = 0;
    int startFrame = -1;
};

/// What was last placed at a depth, earlier in the timeline that is being read.
struct PlacedTransforms
{
    const Matrix* matrix = nullptr;
    const CxForm* cxForm = nullptr;
};

/// A timeline, of a whole movie or of a sprite in one, and what tag loaders store into. Frames count from 0.
class MovieDefinitionSub : public Typed<SWFType::MovieDefinition, CharacterDef>
{
public:
    using Typed::Typed;
    ~MovieDefinitionSub() override;

    /// A movie clip.
    Character* createCharacterInstance(Character* parent, int id) override;

    int getFrameCount() const { return m_frameCount; }
    /// The frame that control tags are added to; once loaded, the number of frames that were read.
    int getLoadingFrame() const { return m_loadingFrame; }
    TagList getPlaylist(int frame) const { return tagsOf(m_playlists, frame); }
    virtual TagList getInitActions(int /*frame*/) const { return {}; }
    virtual bool hasInitActions() const { return false; }
    /// Labels ignore letter case.
    std::optional<int> getLabeledFrame(const String& label) const;
    /// The FrameLabel objects, in the order of their frames.
    ASArray& getFrameLabels();
    /// Keeps what `getFrameLabels` made through the running collection.
    void markFrameLabels();

    /// The file that this timeline is, or is part of; null for a sprite that a script made.
    virtual MovieDefImpl* getMovie() = 0;

    // The dictionary is the file's. Null for an unknown id or name; `objectCast` gives the kind.
    int getVersion();
    CharacterDef* getCharacterDef(int id);
    CharacterDef* getFont(int id);
    CharacterDef* getBitmapCharacter(int id);
    CharacterDef* getSound(int id);
    CharacterDef* getExportedResource(const String& name);

    // The newest definition of an id is the one that is found. A sprite refuses them all.
    virtual void addCharacter(int id, Ptr<CharacterDef> character) = 0;
    virtual void addFont(int id, Ptr<CharacterDef> font) = 0;
    virtual void addBitmapCharacter(int id, Ptr<CharacterDef> bitmap) = 0;
    virtual void addSound(int id, Ptr<CharacterDef> sound) = 0;
    virtual void exportResource(const String& name, int id, CharacterDef* resource) = 0;
    virtual void addInitActionTag(std::unique_ptr<ExecuteTag> tag) = 0;
    /// Lists a picture that is no bitmap character, such as a gradient's ramp.
    virtual void addBitmapInfo(BitmapInfo&) {}

    void addExecuteTag(std::unique_ptr<ExecuteTag> tag) { addToLoadingFrame(m_playlists, std::move(tag)); }
    /// Labels the loading frame.
    virtual void addFrameName(const String& name);

    SoundStream& getSoundStream() { return m_soundStream; }
    /// Valid until the next call.
    PlacedTransforms& getPlacedTransforms(int depth);

protected:
    /// Only as long as the last frame that has a tag.
    using Playlists = std::vector<std::vector<std::unique_ptr<ExecuteTag>>>;

    static TagList tagsOf(const Playlists& playlists, int frame);
    /// A tag after the last frame can never run, but later tags may point into it.
    void addToLoadingFrame(Playlists& playlists, std::unique_ptr<ExecuteTag> tag) const;

    /// A count of 0 stands for 1.
    void readFrameCount(Stream& in);
    /// Hands the next tag to its loader.
    TagType readTag(Stream& in);
    void clearLoadingTables() { m_loadingTables.clear(); }
    /// Makes this the complete timeline of one empty frame.
    void setSingleFrame() { m_frameCount = m_loadingFrame = 1; }

private:
    Playlists m_playlists;
    StringHash<int, String> m_namedFrames;
    WeakPtr<ASArray> m_frameLabelObjects;
    IdHash<PlacedTransforms> m_loadingTables;  ///< by depth
    SoundStream m_soundStream;
    int m_frameCount = 0;
    int m_loadingFrame = 0;
};

}  // namespace swfplayer
