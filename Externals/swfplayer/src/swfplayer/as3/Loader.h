#pragma once

#include "swfplayer/core/player/Natives.h"
#include "swfplayer/display/DisplayObjectContainer.h"

namespace swfplayer
{

class BitmapInfo;
class Loader;
class MovieDefImpl;

/// What a loader's content knows of its loading, and the target of the "complete" event.
class ASLoaderInfo final : public Typed<SWFType::LoaderInfo, ASEventDispatcher>
{
public:
    /// The loader is not kept alive.
    explicit ASLoaderInfo(Player* player, Loader* loader = nullptr);

    static const NativeClass kClass;

    /// Replaces the members of `parameters` by those of "name=value&name=value".
    void setParameters(const String& query);

    bool getStandardMember(StandardMember id, ASValue& result) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    Ptr<ASObject> m_parameters;
    WeakPtr<Loader> m_loader;
};

/// Shows another movie, or a picture, as its child.
class Loader final : public Typed<SWFType::Loader, DisplayObjectContainer>
{
public:
    explicit Loader(Player* player);
    ~Loader() override;

    static const NativeClass kClass;

    /// A movie is shown at once and a picture at the root's next advance, which also raises "complete". A missing
    /// picture completes without content; a missing movie and an XML file never complete.
    void load(const String& url);
    void unload();
    /// The picture is null for a movie and for a failed load.
    void onLoadComplete(BitmapInfo* picture);

    Character* getContent() const { return m_content.get(); }

    CharacterDef* getDefinition() const override;
    MovieDefinitionSub* getMovieDefinition() override;
    bool getStandardMember(StandardMember id, ASValue& result) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

private:
    bool showMovie(const String& path);
    void showPicture(BitmapInfo& picture);
    void setContent(Character& content);

    Ptr<MovieDefImpl> m_movie;
    WeakPtr<Character> m_content;
    Ptr<ASLoaderInfo> m_info;
};

}  // namespace swfplayer
