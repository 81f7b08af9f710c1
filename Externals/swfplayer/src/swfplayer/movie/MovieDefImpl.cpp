/*
 * Loads a movie file and keeps its definitions, exports, byte code and symbol classes for all
 * instances. `read` checks the header, picks an inflating or a plain stream and runs the tag loop,
 * whose loaders fill the tables through the `add` methods. `createInstance` then puts a clip of
 * the movie under a new root. Symbol classes link ids to script classes in two steps:
 * `addSymbolClass` binds them during loading, and `initSymbolClass` applies them to each instance
 * passed to it.
 */
#include "swfplayer/movie/MovieDefImpl.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/core/io/File.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/BitmapInfo.h"

namespace swfplayer
{

namespace
{

constexpr int kMainTimelineId = 0;
constexpr float kFrameRateUnits = 256.0f;

// Filled directly from the first eight bytes of the file, so the order and size of the fields must
// match the format.
struct FileHeader
{
    char compression = 0;  ///< 'F' none, 'C' zlib
    char signature[2] = {};
    uint8_t version = 0;
    uint32_t length = 0;  ///< of the whole file, uncompressed

    bool isCompressed() const { return compression == 'C'; }
    bool isValid() const
    {
        return (compression == 'F' || isCompressed()) && signature[0] == 'W' && signature[1] == 'S';
    }
};
static_assert(sizeof(FileHeader) == 8);

}  // namespace

MovieDefImpl::MovieDefImpl(Player* player, const String& url) : Typed(player), m_url(url) {}

MovieDefImpl::~MovieDefImpl() = default;

Ptr<MovieDefImpl> MovieDefImpl::createEmpty(Player* player)
{
    Ptr<MovieDefImpl> movie = new MovieDefImpl(player, {});
    movie->setSingleFrame();
    return movie;
}

bool MovieDefImpl::read(File& source)
{
    const uint32_t start = source.tell();
    FileHeader header;
    if (source.read(&header, sizeof header) != sizeof header || !header.isValid())
    {
        logError("MovieDefImpl::read() -- file does not start with a SWF header!\n");
        return false;
    }
    m_version = header.version;
    // The end is in the positions of the stream that is read. An inflated stream starts after the
    // header, so a length of 1008 ends at 1000; a plain one counts from the start of the source,
    // so a movie at offset 100 ends at 1108.
    m_fileEnd = header.isCompressed() ? header.length - sizeof header : start + header.length;

    const std::unique_ptr<File> body = header.isCompressed() ? createInflateFile(source) : createBufferedFile(source);
    Stream in(*body, header.isCompressed());
    m_frameRect.read(in);
    m_frameRate = in.readU16() / kFrameRateUnits;
    readFrameCount(in);
    // Noted before the tags are read, so damage further on is logged but does not make the result
    // false.
    const bool hasHeader = !in.hasFailed();

    readTags(in);
    if (in.hasFailed())
        logError("error: movie '%s' is cut short or damaged\n", m_url.c_str());
    return hasHeader;
}

void MovieDefImpl::readTags(Stream& in)
{
    while (!in.hasFailed() && static_cast<uint32_t>(in.getPosition()) < m_fileEnd)
    {
        const TagType type = readTag(in);
        const uint32_t position = in.getPosition();
        // An end tag at the very end passes this check, and the loop condition then stops the
        // loop.
        if (type == TagType::End && position != m_fileEnd)
        {
            logMessage("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n");
            break;
        }
        m_loadedBytes = position;
    }
    // Reached however the loop ends, also after damage.
    clearLoadingTables();
}

Ptr<Root> MovieDefImpl::createInstance()
{
    Player& player = *getPlayer();
    Ptr<Root> root = new Root(player, *this);
    // The clip gets no id of its own; `initSymbolClass` takes that to mean the main timeline.
    SpriteInstance* clip = player.createSpriteInstance(*this, nullptr, nullptr, Character::kNoId);
    clip->writeMember("$version", player.internString(getPlatformName()));
    root->setRootMovie(clip);
    return root;
}

void MovieDefImpl::add(Dictionary& dictionary, int id, Ptr<CharacterDef> definition)
{
    // The older definition is saved before `set` overwrites its entry, which `older` points into.
    if (const Ptr<CharacterDef>* older = dictionary.get(id))
        m_superseded.push_back(*older);
    dictionary.set(id, std::move(definition));
}

void MovieDefImpl::addBitmapCharacter(int id, Ptr<CharacterDef> bitmap)
{
    if (BitmapInfo* picture = bitmap->getBitmapInfo())
        addBitmapInfo(*picture);
    add(m_bitmapCharacters, id, std::move(bitmap));
}

void MovieDefImpl::addBitmapInfo(BitmapInfo& bitmap)
{
    m_bitmapInfos.emplace_back(&bitmap);
}

void MovieDefImpl::addInitActionTag(std::unique_ptr<ExecuteTag> tag)
{
    addToLoadingFrame(m_initActions, std::move(tag));
}

void MovieDefImpl::exportResource(const String& name, int id, CharacterDef* resource)
{
    m_exports.setNoCase(name, {id, resource});
}

void MovieDefImpl::addImport(MovieDefImpl& source, int id, const String& name)
{
    // A name that the source does not export is passed over silently.
    CharacterDef* resource = source.getExportedResource(name);
    if (resource && !resource->is(SWFType::Font) && !m_imports.get(name))
        m_imports.add(name, {id, resource});
}

void MovieDefImpl::importAll(MovieDefImpl& source)
{
    for (const auto& exported : source.m_exports)
        addImport(source, exported.value.id, exported.key);
}

void MovieDefImpl::addAbc(Ptr<AbcDef> abc)
{
    m_abcUnits.push_back(std::move(abc));
}

void MovieDefImpl::runEntryScripts(ASObject& rootClip)
{
    for (const Ptr<AbcDef>& unit : m_abcUnits)
        unit->runEntryScript(rootClip);
}

void MovieDefImpl::addSymbolClass(int id, const String& className)
{
    // Recorded even when no class is found below, since `initSymbolClass` and
    // `findSymbolClassDefinition` work from this table.
    m_symbolClasses.set(id, className);
    if (!getPlayer()->isAs3())
        return;
    const auto [package, name] = splitQualifiedName(className);
    ASClass* symbolClass = getPlayer()->getClassManager().findPackage(package, true)->findClass(name, false);
    if (!symbolClass)
        return;
    // The first binding wins: a second symbol for the class is neither bound nor exported.
    if (symbolClass->getSymbolDefinition())
        return logMessage("symbol class already registered: %s\n", className.c_str());

    // Characters and bitmaps have separate dictionaries; a character goes first if both know the
    // id.
    CharacterDef* definition = getCharacterDef(id) ? getCharacterDef(id) : getBitmapCharacter(id);
    if (definition)
        symbolClass->bindSymbol(definition, id);
    // Exported under the class name even if the definition is null, so the name still leads to its
    // id.
    exportResource(className, id, definition);
}

MovieDefImpl::Resource MovieDefImpl::findSymbolClassDefinition(const String& className)
{
    // The table is keyed by id, so a name takes a search through it. If the id belongs to
    // something other than a sprite, it is returned with a null definition.
    for (const auto& symbol : m_symbolClasses)
        if (symbol.value == className)
            return {symbol.key, objectCast<MovieDefinitionSub>(getCharacterDef(symbol.key))};
    return {};
}

void MovieDefImpl::initSymbolClass(Character& instance)
{
    // An instance with the main timeline's id was made by a script, and has no symbol.
    if (instance.getId() == kMainTimelineId)
        return;
    // The root clip has no id and is looked up as 0, while a clip with id 5 is looked up as 5. An
    // explicit 0 must be turned away above, or it would get the main timeline's class.
    const int id = instance.getId() == Character::kNoId ? kMainTimelineId : instance.getId();
    const String* className = m_symbolClasses.get(id);
    if (!className)
        return;
    const auto [package, name] = splitQualifiedName(*className);
    if (ASClass* symbolClass = getPlayer()->getClassManager().getClass(package, name, true))
        symbolClass->initInstance(instance);
}

}  // namespace swfplayer
