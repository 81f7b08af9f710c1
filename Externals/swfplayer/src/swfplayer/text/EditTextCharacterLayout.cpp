// How a text field feeds its layout, and where its images come from.
#include "swfplayer/as3/ASURLRequest.h"
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/BitmapDesc.h"
#include "swfplayer/render/RenderHandler.h"
#include "swfplayer/text/ASStyleSheet.h"
#include "swfplayer/text/EditTextCharacter.h"
#include "swfplayer/text/WritingSystems.h"

namespace swfplayer
{
namespace
{

/// The movie of an image may hold fields with images, and so on.
constexpr int kMaxImageNesting = 4;
// Shared by all fields, because each level of nesting is a different field: one field's image
// creates a movie whose own fields load images in turn.
int g_imageNesting = 0;

Ptr<BitmapInfo> loadHostBitmap(const char* directory, const String& source)
{
    RenderHandler* renderer = getRenderHandler();
    HostInterface* host = getHostInterface();
    if (!renderer || !host)
        return nullptr;
    // The path within the directory goes first, and the source as it was written is tried only if
    // that finds no texture.
    for (const String& path : {makeFullPath(directory, source.c_str()), source})
        if (const ombrel::video::TexturePtr texture = host->loadTexture(path.c_str()))
            return renderer->createBitmapInfoFromDesc(renderer->describeTexture(texture));
    return nullptr;
}

Ptr<Character> instantiateClass(Player& player, const String& qualifiedName)
{
    const auto [package, name] = splitQualifiedName(qualifiedName);
    const Ptr<Character> object = player.getClassManager().createInstance<Character>(package, name);
    if (object)
        object->construct();
    return object;
}

Ptr<Character> loadContent(Player& player, const String& url)
{
    const Ptr<Character> loader = instantiateClass(player, "flash.display.Loader");
    if (!loader)
        return nullptr;
    // The URL travels in a request object, the argument with which the loader's script method
    // `load` is called.
    auto* request = new ASURLRequest(&player);
    request->url = url;
    const ASValue argument = request;
    ASEnvironment(&player).callMethod(*loader, "load", {&argument, 1});
    // The loader itself becomes the inline object, but only if it has content as soon as the call
    // returns. Otherwise the image counts as not found.
    return loader->readMember("content").toObject() ? loader : nullptr;
}

}  // namespace

void EditTextCharacter::formatText()
{
    // Making and removing inline objects runs scripts.
    m_isLayoutStale = m_isFormatting;
    // A call from inside a running layout only leaves the stale flag set and asks for a frame
    // step, and `doActions` then lays the field out again. Starting over at once would remove
    // objects that the outer call is still adding.
    if (std::exchange(m_isFormatting, true))
        return requestFrameStep();

    // Every layout creates its inline objects anew, so a pointer to one does not outlive the next
    // change of text.
    m_inlineObjects.removeAll();
    m_layout.begin(m_format.paragraph, m_format.bounds.width(), m_format.password);
    if (m_format.font)
        layOutText();
    // The recorded mesh shows the old records, even if the glyph cache has not changed.
    m_batch.mesh.needsRebuild = true;
    invalidate();
    m_isFormatting = false;
}

void EditTextCharacter::layOutText()
{
    const TextStyle base = {.font = m_format.font,
                            .size = numberToInt(m_format.textHeight),
                            .color = m_format.textColor,
                            .leftToRight = !rightToLeft};
    if (m_isHtml && m_format.readOnly)
    {
        // Parsing calls `appendImage`, which can run scripts that give this field another text or
        // style sheet. These copies keep what the parser is reading alive until it is done.
        const String html = m_htmlText;
        const Ptr<ASStyleSheet> styleSheet = m_styleSheet;
        // `appendText` only adds to the text, so what an earlier layout collected has to go first.
        m_text = {};
        parseHtmlText(html.view(), base, styleSheet.get(), *this);
    }
    else
    {
        m_layout.appendText(m_text, base);
    }

    m_layout.finish();
    if (!m_format.multiline && m_layout.getRecords().size() > 1)
        m_layout.centerVertically(m_format.bounds.height());
    // Both calls need the finished records: one for the glyphs to fetch, the other for where the
    // images ended up.
    preloadGlyphs();
    placeInlineObjects();
}

void EditTextCharacter::appendText(const String& run, const TextStyle& style)
{
    m_layout.appendText(run, style);
    // The layout and the plain text get the same run, which keeps the text that scripts read in
    // line with what is shown.
    m_text.append(run.view());
}

void EditTextCharacter::appendImage(const String& id, const String& source, int width, int height,
                                    const TextStyle& style)
{
    Point size;
    int depth = 0;
    const Ptr<BitmapInfo> bitmap = findBitmap(source);
    if (bitmap)
    {
        // A bitmap may fill only part of its texture: 256 pixels across with a UV width of 0.5
        // make an image 128 wide.
        size = {bitmap->getWidth() * bitmap->getUvRect().width(), bitmap->getHeight() * bitmap->getUvRect().height()};
    }
    else if (const Ptr<Character> object = createInlineObject(source))
    {
        size = {object->getWidth(), object->getHeight()};
        depth = m_inlineObjects.getNextHighestDepth();
        object->setName(id);
        m_inlineObjects.addDisplayObject(*object, {.depth = depth});
        // The new object has actions of its own, which run from the field's `doActions`.
        requestFrameStep();
    }
    else
    {
        // An image that cannot be found leaves no gap in the layout and no character in the text.
        return;
    }

    // A side below 1 counts as not given and takes the natural size, each side by itself: a width
    // of 40 and a height of 0 for a 20 by 10 image give 40 by 10, not 40 by 20.
    m_layout.appendImage(bitmap.get(), depth, width < 1 ? size.x : float(width), height < 1 ? size.y : float(height),
                         style);
    m_text.append(" ");
}

CharacterDef* EditTextCharacter::findResource(const String& name)
{
    // A field that comes from a movie looks only among that movie's exports, even if the name is
    // missing there. Others ask their parent first and then the root movie.
    if (MovieDefinitionSub* movie = m_definition->getMovie())
        return movie->getExportedResource(name);
    if (CharacterDef* resource = getParent() ? getParent()->findExportedResource(name) : nullptr)
        return resource;
    SpriteInstance* rootClip = getRoot() ? getRoot()->getRootMovie() : nullptr;
    return rootClip ? rootClip->findExportedResource(name) : nullptr;
}

Ptr<BitmapInfo> EditTextCharacter::findBitmap(const String& source)
{
    const CharacterDef* resource = findResource(source);
    // The host is asked only when no export has that name. An export that yields no bitmap gives
    // null here, and `appendImage` then tries it as a display object.
    return resource ? resource->getBitmapInfo() : loadHostBitmap(getPlayer()->getWorkDir(), source);
}

Ptr<Character> EditTextCharacter::createInlineObject(const String& source)
{
    Player& player = *getPlayer();
    // The limit ends the recursion of a movie whose text shows the movie itself: with four levels
    // open, the next image is left out.
    if (!player.isAs3() || g_imageNesting == kMaxImageNesting)
        return nullptr;

    ++g_imageNesting;
    // The name of an export is also the name of the class to create; anything else is loaded as a
    // URL.
    Ptr<Character> object = findResource(source) ? instantiateClass(player, source) : loadContent(player, source);
    --g_imageNesting;
    return object;
}

void EditTextCharacter::placeInlineObjects()
{
    for (const TextRecord& record : m_layout.getRecords())
    {
        // Zero is the depth that `appendImage` passes for a bitmap, which has no object to place.
        Character* object = record.objectDepth != 0 ? m_inlineObjects.findByDepth(record.objectDepth) : nullptr;
        if (!object)
            continue;
        const Rect& place = record.imageBounds;
        // The image's bounds are relative to its record: an offset of 12 and an xMin of 3 put the
        // object at x = 15. Setting the size then fits the object to the room that the layout kept
        // for it.
        object->setStandardMember(StandardMember::X, record.xOffset + place.xMin);
        object->setStandardMember(StandardMember::Y, record.yOffset + place.yMin);
        object->setStandardMember(StandardMember::Width, place.width());
        object->setStandardMember(StandardMember::Height, place.height());
    }
}

}  // namespace swfplayer
