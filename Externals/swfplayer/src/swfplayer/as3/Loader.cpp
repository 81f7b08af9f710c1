/*
 * Shows another movie or a picture as the child of a script object, and gives the content an info
 * object that holds the parameters of its address. A load first takes out the old content and
 * hands over the parameters. A movie is then built and shown within the call, while a picture is
 * only put into the root's load queue. The queue later reports back through onLoadComplete(),
 * which shows the picture, if any, and raises "complete" on the info object. Both kinds become a
 * child through setContent(), which first removes whatever is there.
 */
#include "swfplayer/as3/Loader.h"

#include "swfplayer/as3/ASURLRequest.h"
#include "swfplayer/as3/Bitmap.h"
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/movie/MovieDefImpl.h"

namespace swfplayer
{

namespace
{

constexpr const char* kDisplayPackage = "flash.display";

void load(const FunctionCall& fn)
{
    // An argument that is no URLRequest loads the empty address, which still removes the old
    // content.
    const auto* request = fn.arg(0).to<ASURLRequest>();
    if (auto* loader = fn.thisAs<Loader>())
        loader->load(request ? request->url : String());
}

void unload(const FunctionCall& fn)
{
    if (auto* loader = fn.thisAs<Loader>())
        loader->unload();
}

constexpr NativeMethod kMethods[] = {{"load", load}, {"unload", unload}};

// Looks anywhere in the path, not just at its end, and the case of letters counts.
bool mentions(const String& path, std::string_view ending)
{
    return path.view().find(ending) != std::string_view::npos;
}

}  // namespace

constinit const NativeClass ASLoaderInfo::kClass = {
    .name = "LoaderInfo", .base = "flash.events.EventDispatcher", .creator = createNative<ASLoaderInfo>};

ASLoaderInfo::ASLoaderInfo(Player* player, Loader* loader)
    : Typed(player), m_parameters(player->getClassManager().createInstance("", "Object")), m_loader(loader)
{
    // The class is looked up by name, since the object is made with new and not by the class
    // manager.
    setClass(player->getClassManager().getClass(kDisplayPackage, kClass.name, true));
}

void ASLoaderInfo::setParameters(const String& query)
{
    if (!m_parameters)
        return;
    // Cleared first, so that nothing of an earlier load remains. From "a=1&b&c=2=3" only `a` is
    // kept: "b" splits into one part and "c=2=3" into three. Values are stored as text, just as
    // they stand.
    m_parameters->getMembers().clear();
    for (const String& piece : query.split('&'))
        if (const Array<String> parts = piece.split('='); parts.size() == 2)
            m_parameters->setMember(parts[0], parts[1]);
}

bool ASLoaderInfo::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::Parameters: result = m_parameters.get(); return true;
    case StandardMember::Loader: result = m_loader.get(); return true;
    // The weak pointer is empty once the loader is gone, and the content is then null.
    case StandardMember::Content: result = m_loader.get() ? m_loader.get()->getContent() : nullptr; return true;
    default: return Typed::getStandardMember(id, result);
    }
}

void ASLoaderInfo::markReferences()
{
    // The loader is not marked: it owns this object, and a mark in return would let the two keep
    // each other alive.
    Typed::markReferences();
    markAlive(m_parameters.get());
}

void ASLoaderInfo::clearRefs(int collectionId)
{
    Typed::clearRefs(collectionId);
    clearIfUnreached(m_parameters, collectionId);
}

constinit const NativeClass Loader::kClass = {.name = "Loader",
                                              .base = "flash.display.DisplayObjectContainer",
                                              .creator = createNative<Loader>,
                                              .methods = kMethods};

Loader::Loader(Player* player) : Typed(player, nullptr, kNoId), m_info(new ASLoaderInfo(player, this)) {}

Loader::~Loader() = default;

void Loader::load(const String& url)
{
    const String fullPath = makeFullPath(getPlayer()->getWorkDir(), url.c_str());
    // "pic.png?a=1" is split into the path "pic.png" and the query "a=1". Without a question mark
    // the whole text is the path and the parameters are emptied.
    const size_t queryMark = fullPath.view().find('?');
    const String path(fullPath.view().substr(0, queryMark));

    unload();
    if (m_info)
        m_info->setParameters(queryMark != std::string_view::npos ? String(fullPath.view().substr(queryMark + 1))
                                                                  : String());

    if (mentions(path, ".swf"))
    {
        // The clip is already shown here. The entry without a path only serves to raise "complete"
        // later, so a listener that is added after load() still hears it.
        if (showMovie(path) && getRoot())
            getRoot()->getLoadQueue().enqueue(*this);
    }
    else if (!mentions(path, ".xml") && getRoot())
    {
        getRoot()->getLoadQueue().enqueue(*this, path);
    }
}

void Loader::unload()
{
    // The pointer is emptied before the child is removed, so nothing that runs during the removal
    // finds the old content here.
    if (const Character* content = std::exchange(m_content, nullptr).get())
        removeChild(content);
    invalidate();
}

bool Loader::showMovie(const String& path)
{
    // A failed load leaves m_movie null, so the definition of an earlier movie is not answered any
    // more.
    m_movie = getPlayer()->createMovie(path.c_str());
    if (!m_movie)
        return false;
    // The clip is its own root. It has its parent before its constructor runs, which may ask for `loaderInfo`.
    const Ptr<SpriteInstance> clip = getPlayer()->createSpriteInstance(*m_movie, nullptr, this, kNoId);
    clip->runEntryScript();
    clip->construct();
    // Until here `content` does not answer the new clip, not even to the clip's own constructor.
    setContent(*clip);
    return true;
}

void Loader::showPicture(BitmapInfo& picture)
{
    // A picture has no definition, and that of an earlier movie must not be taken for it.
    m_movie = nullptr;
    ClassManager& classes = getPlayer()->getClassManager();
    const Ptr<Bitmap> bitmap = classes.createInstance<Bitmap>(kDisplayPackage, Bitmap::kClass.name);
    auto* data = classes.createInstance<ASBitmapData>(kDisplayPackage, ASBitmapData::kClass.name);
    if (!bitmap || !data)
        return;
    data->bindBitmap(picture);
    bitmap->setBitmapData(data);
    setContent(*bitmap);
}

void Loader::setContent(Character& content)
{
    // Two pictures that were asked for in one frame both arrive.
    unload();
    // This pointer is weak, so it is the child list that has to keep the content.
    m_content = &content;
    addChild(content);
}

void Loader::onLoadComplete(BitmapInfo* picture)
{
    if (picture)
        showPicture(*picture);
    // The copy holds the info object while its listeners run, even if one of them lets go of the
    // loader.
    if (const Ptr<ASLoaderInfo> info = m_info)
        info->invokeListeners(getPlayer()->getClassManager().getSharedEvent("complete"));
}

CharacterDef* Loader::getDefinition() const
{
    return m_movie.get();
}

MovieDefinitionSub* Loader::getMovieDefinition()
{
    return m_movie.get();
}

bool Loader::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::Content: result = getContent(); return true;
    case StandardMember::ContentLoaderInfo: result = m_info.get(); return true;
    default: return Typed::getStandardMember(id, result);
    }
}

void Loader::markReferences()
{
    Typed::markReferences();
    markAlive(m_info.get());
}

void Loader::clearRefs(int collectionId)
{
    Typed::clearRefs(collectionId);
    clearIfUnreached(m_info, collectionId);
}

}  // namespace swfplayer
