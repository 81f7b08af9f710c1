/*
 * Loads and shares the environment's fonts, keeps its sprite banks and element factories, and
 * converts element trees to and from XML. Font requests go through the stored lists before a file
 * is opened, and only successful loads are stored, so a failed one is tried again next time.
 * Saving walks the tree recursively, writing each element's attributes and then its children
 * inside one tag. Loading mirrors this: loadGUI moves the reader to each outer tag, readGUIElement
 * has the factories create the element, hands it its attributes and calls itself for nested tags.
 * One reader is shared by all levels, so each level must stop exactly at its own closing tag.
 */
#include "ombrel/Log.h"
#include "ombrel/gui/BuiltInFont.h"
#include "ombrel/gui/CGUIEnvironment.h"
#include "ombrel/gui/CGUIFont.h"
#include "ombrel/gui/CGUISpriteBank.h"
#include "ombrel/gui/IGUIElementFactory.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/CAttributesXMLReader.h"
#include "ombrel/io/CAttributesXMLWriter.h"
#include "ombrel/io/CXMLReaderImpl.h"
#include "ombrel/io/CXMLWriter.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/io/IWriteFile.h"

#include <algorithm>
#include <cstring>

namespace ombrel::gui
{
namespace
{

// Passing this name to getFont returns the built-in font without touching the file system, because
// the stored fonts are searched first.
constexpr const char* kBuiltInFontName = "#DefaultFont";
constexpr const wchar_t* kRootTag = L"ombrel_gui";
constexpr const wchar_t* kElementTag = L"element";
constexpr const wchar_t* kAttributesTag = L"attributes";

/// How deep a GUI file may nest its elements; deeper files are damaged or hostile.
constexpr int kMaxElementDepth = 64;

// Keeps the low byte of each character, so only characters up to 255 survive. Null gives an empty
// string, which covers a missing attribute.
std::string toNarrow(const wchar_t* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// The step through unsigned char stops sign extension: byte 0xE9 becomes character 233, where a
// signed char would turn it into a negative value first.
std::wstring toWide(const char* text)
{
    std::wstring wide;
    for (; text && *text; ++text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

bool isNamed(const io::CXMLReaderImpl<wchar_t>& reader, const wchar_t* name)
{
    return std::wcscmp(reader.getNodeName(), name) == 0;
}

}  // namespace

// Wraps the image compiled into the program as a memory file, so the ordinary font loader can read
// it. On failure Fonts is left as it was.
void CGUIEnvironment::loadBuiltInFont()
{
    const boost::intrusive_ptr<io::IReadFile> file =
        io::createMemoryFile(kBuiltInFontImage, static_cast<int32_t>(kBuiltInFontImageSize), kBuiltInFontName);
    GUIPtr<CGUIFont> font(new CGUIFont(this, kBuiltInFontName));
    if (!file || !font->load(*file))
    {
        log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
        return;
    }
    Fonts.push_back({kBuiltInFontName, font});
}

GUIPtr<IGUIFont> CGUIEnvironment::findFont(const std::string& name) const
{
    for (const SFont& entry : Fonts)
        if (entry.Name == name)
            return entry.Font;
    return nullptr;
}

// Takes the front entry without looking at its name, which is why the order of loading matters.
GUIPtr<IGUIFont> CGUIEnvironment::getBuiltInFont() const
{
    return Fonts.empty() ? nullptr : Fonts.front().Font;
}

// Looks for the first font tag and decides by it alone. Null means either that the file is no XML
// font or that loading it failed; getFont treats both alike and goes on to try the file as a plain
// font.
GUIPtr<IGUIFont> CGUIEnvironment::loadXMLFont(const char* fileName)
{
    const boost::intrusive_ptr<io::CXMLReaderImpl<wchar_t>> reader = FileSystem->createXMLReader(fileName);
    if (!reader)
        return nullptr;
    while (reader->read())
    {
        if (reader->getNodeType() != io::EXNT_ELEMENT || !isNamed(*reader, L"font"))
            continue;
        // A font tag with no type, or with a type other than bitmap, ends the search at once;
        // later tags are not looked at.
        const wchar_t* type = reader->getAttributeValue(L"type");
        if (!type || std::wcscmp(type, L"bitmap") != 0)
            return nullptr;

        // Texture names are found beside the description, without touching the file system's working directory.
        std::string directory = FileSystem->getFileDirectory(fileName);
        if (!directory.empty() && directory.back() != '/')
            directory += '/';
        // A directory of "." has just become "./" and is emptied here, so texture names stay bare.
        // A directory of "fonts" becomes "fonts/" and is kept as the prefix.
        if (directory == "./")
            directory.clear();
        GUIPtr<CGUIFont> font(new CGUIFont(this, fileName));
        if (!font->load(*reader, directory))
        {
            logWithHint("Could not load the bitmap font", fileName, ELL_ERROR);
            return nullptr;
        }
        Fonts.push_back({fileName, font});
        return font;
    }
    return nullptr;
}

// Tries the stored fonts, then an XML description, then the file as a font in its own right. Null
// is returned for a null name, a missing file or a failed load.
GUIPtr<IGUIFont> CGUIEnvironment::getFont(const char* fileName)
{
    if (!fileName)
        return nullptr;
    if (GUIPtr<IGUIFont> known = findFont(fileName))
        return known;
    if (!FileSystem || !FileSystem->fileExists(fileName))
    {
        logWithHint("Could not load font because the file does not exist", fileName, ELL_ERROR);
        return nullptr;
    }
    // No push here: loadXMLFont has stored the font itself, and a second entry would be a
    // duplicate.
    if (GUIPtr<IGUIFont> font = loadXMLFont(fileName))
        return font;

    GUIPtr<CGUIFont> font(new CGUIFont(this, fileName));
    if (!font->load(fileName))
        return nullptr;
    Fonts.push_back({fileName, font});
    return font;
}

// Loads the file directly as a font, with no attempt to read it as an XML description. When the
// name is already known, the file is not read at all.
GUIPtr<IGUIFont> CGUIEnvironment::getFont(io::IReadFile& file)
{
    const std::string name = file.getFileName();
    if (GUIPtr<IGUIFont> known = findFont(name))
        return known;
    GUIPtr<CGUIFont> font(new CGUIFont(this, name.c_str()));
    if (!font->load(file))
        return nullptr;
    Fonts.push_back({name, font});
    return font;
}

// TrueType fonts

std::string CGUIEnvironment::faceKey(const std::string& fileName) const
{
    // Absolute paths let different spellings of one path share a face. Without a file system the
    // name itself is the key.
    return FileSystem ? FileSystem->getAbsolutePath(fileName) : fileName;
}

// Returns the stored font for this key and size, or makes one over the face given. A size that
// cannot be attached is not stored, while the face stays available for other sizes.
GUIPtr<CGUITTFont> CGUIEnvironment::attachTTFont(const std::string& key, int32_t size, const GUIPtr<CGUITTFace>& face)
{
    for (const STTFont& entry : TTFonts)
        if (entry.Name == key && entry.Size == size)
            return entry.Font;
    GUIPtr<CGUITTFont> font = makeCounted<CGUITTFont>(Driver.get());
    if (!font->attach(face, size, 0, {}))
        return nullptr;
    TTFonts.push_back({key, size, font});
    return font;
}

// Finds or loads the face first and leaves the size to attachTTFont. With a null name no file is
// opened, so unless a face is stored under the key of the empty name, the call logs an error and
// returns null.
GUIPtr<CGUITTFont> CGUIEnvironment::getTTFont(const char* fileName, int32_t size)
{
    const std::string key = faceKey(fileName ? fileName : "");
    for (const SFace& entry : Faces)
        if (entry.Name == key)
            return attachTTFont(key, size, entry.Face);
    // The face comes through the file system, so that faces in archives load as well as loose ones.
    const boost::intrusive_ptr<io::IReadFile> file = FileSystem && fileName ? FileSystem->openFile(fileName) : nullptr;
    GUIPtr<CGUITTFace> face = makeCounted<CGUITTFace>();
    if (!file || !face->load(*file))
    {
        logWithHint("Could not load the TrueType face", fileName ? fileName : "", ELL_ERROR);
        return nullptr;
    }
    // Stored before the font is made, so that each entry in TTFonts has its face in Faces.
    Faces.push_back({key, face});
    return attachTTFont(key, size, face);
}

// Works as the overload above, but reads from the given file, and only when no face is stored
// under its key.
GUIPtr<CGUITTFont> CGUIEnvironment::getTTFont(io::IReadFile& file, int32_t size)
{
    const std::string key = faceKey(file.getFileName());
    for (const SFace& entry : Faces)
        if (entry.Name == key)
            return attachTTFont(key, size, entry.Face);
    GUIPtr<CGUITTFace> face = makeCounted<CGUITTFace>();
    if (!face->load(file))
    {
        logWithHint("Could not load the TrueType face", file.getFileName(), ELL_ERROR);
        return nullptr;
    }
    Faces.push_back({key, face});
    return attachTTFont(key, size, face);
}

// Drops the environment's reference to one size and then tries to drop the face.
bool CGUIEnvironment::removeTTFont(const char* fileName, int32_t size)
{
    const std::string key = faceKey(fileName ? fileName : "");
    const auto font = std::find_if(TTFonts.begin(), TTFonts.end(),
                                   [&](const STTFont& entry) { return entry.Name == key && entry.Size == size; });
    if (font == TTFonts.end())
        return false;
    TTFonts.erase(font);
    // Has to follow the erase, since removeFace refuses while any font has this key. With sizes 12
    // and 24 stored, removing 12 leaves the face in place and removing 24 then drops it. The
    // result is ignored because a face still in use is no failure here.
    removeFace(fileName);
    return true;
}

bool CGUIEnvironment::removeTTFont(io::IReadFile& file, int32_t size)
{
    return removeTTFont(file.getFileName(), size);
}

bool CGUIEnvironment::removeFace(const char* fileName)
{
    const std::string key = faceKey(fileName ? fileName : "");
    const auto face = std::find_if(Faces.begin(), Faces.end(), [&](const SFace& entry) { return entry.Name == key; });
    // The search covers all sizes, so one remaining font is enough to keep the face.
    if (face == Faces.end() ||
        std::any_of(TTFonts.begin(), TTFonts.end(), [&](const STTFont& entry) { return entry.Name == key; }))
        return false;
    Faces.erase(face);
    return true;
}

bool CGUIEnvironment::removeFace(io::IReadFile& file)
{
    return removeFace(file.getFileName());
}

GUIPtr<IGUISpriteBank> CGUIEnvironment::getSpriteBank(const char* fileName)
{
    const std::string name = fileName ? fileName : "";
    for (const SSpriteBank& entry : Banks)
        if (entry.Name == name)
            return entry.Bank;
    if (!FileSystem || !FileSystem->fileExists(name))
        logWithHint("Could not load sprite bank because the file does not exist", name.c_str(), ELL_ERROR);
    return nullptr;
}

// Returns null, not the existing bank, when the name is taken, so a non-null result is always a
// new bank.
GUIPtr<IGUISpriteBank> CGUIEnvironment::addEmptySpriteBank(const char* name)
{
    const std::string key = name ? name : "";
    for (const SSpriteBank& entry : Banks)
        if (entry.Name == key)
            return nullptr;
    GUIPtr<IGUISpriteBank> bank(new CGUISpriteBank(this));
    Banks.push_back({key, bank});
    return bank;
}

// Factories

void CGUIEnvironment::registerElementFactory(const GUIPtr<IGUIElementFactory>& factory)
{
    // Null is dropped here, which lets addGUIElement call each factory without a test.
    if (factory)
        Factories.push_back(factory);
}

GUIPtr<IGUIElementFactory> CGUIEnvironment::getElementFactory(uint32_t index) const
{
    return index < Factories.size() ? Factories[index] : nullptr;
}

GUIPtr<IGUIElement> CGUIEnvironment::addGUIElement(const char* typeName, IGUIElement* parent)
{
    const std::string name = typeName ? typeName : "";
    // The first factory to return an element wins, so a later one cannot replace a type that an
    // earlier one already makes.
    for (const GUIPtr<IGUIElementFactory>& factory : Factories)
        if (GUIPtr<IGUIElement> element = factory->addGUIElement(name, parentOrRoot(parent)))
            return element;
    return nullptr;
}

// GUI files

bool CGUIEnvironment::saveGUI(const char* fileName, IGUIElement* start)
{
    if (!FileSystem || !fileName)
        return false;
    const boost::intrusive_ptr<io::IWriteFile> file = FileSystem->createWriteFile(fileName, false);
    return file && saveGUI(file, start);
}

// Writes the header and then the tree from start down. The separate writes are not checked one by
// one; the writer's error state at the end decides the result.
bool CGUIEnvironment::saveGUI(const boost::intrusive_ptr<io::IWriteFile>& file, IGUIElement* start)
{
    if (!file || !FileSystem)
        return false;
    const boost::intrusive_ptr<io::CXMLWriter> writer = FileSystem->createXMLWriter(file);
    if (!writer)
        return false;
    writer->writeHeader();
    writeGUIElement(writer.get(), start ? start : getRootElement());
    return !writer->hasError();
}

// Collects the element's attributes first, because whether there are any decides if it gets a tag.
// Children are written between the opening and closing tags, and that nesting is what
// readGUIElement uses to restore parents.
void CGUIEnvironment::writeGUIElement(io::CXMLWriter* writer, IGUIElement* element)
{
    if (!writer || !element || !FileSystem)
        return;
    const boost::intrusive_ptr<io::IAttributes> attributes = FileSystem->createEmptyAttributes(nullptr);
    element->writeAttributes(attributes.get());

    // An element without attributes gets no tag, yet its children are still written and so appear
    // under the nearest ancestor that has one.
    const bool written = attributes->getAttributeCount() != 0;
    const bool root = isRoot(element);
    const wchar_t* tag = root ? kRootTag : kElementTag;
    if (written)
    {
        if (root)
            writer->writeElement(tag, false);
        else
        {
            // Held in a named variable because the attribute list takes only a pointer to its
            // characters.
            const std::wstring type = toWide(element->getTypeName());
            writer->writeElement(tag, false, {{L"type", type.c_str()}});
        }
        writer->writeLineBreak();
        writer->writeLineBreak();
        io::CAttributesXMLWriter(writer, false).write(attributes.get());
        writer->writeLineBreak();
    }

    // A child marked as a sub-element is left out together with everything below it.
    for (const IGUIElement::ElementPtr& child : element->getChildren())
        if (!child->isSubElement())
            writeGUIElement(writer, child.get());

    if (written)
    {
        // Uses the same test as the opening tag, so that the two always pair up.
        writer->writeClosingTag(tag);
        writer->writeLineBreak();
        writer->writeLineBreak();
    }
}

bool CGUIEnvironment::loadGUI(const char* fileName, IGUIElement* parent)
{
    const boost::intrusive_ptr<io::IReadFile> file = FileSystem && fileName ? FileSystem->openFile(fileName) : nullptr;
    if (!file)
    {
        logWithHint("Unable to open gui file", fileName ? fileName : "", ELL_ERROR);
        return false;
    }
    return loadGUI(file, parent);
}

// Reads each outer tag with the given parent. Unknown element types are only logged and do not
// make the load fail.
bool CGUIEnvironment::loadGUI(const boost::intrusive_ptr<io::IReadFile>& file, IGUIElement* parent)
{
    if (!file)
    {
        log("Unable to open GUI file", ELL_ERROR);
        return false;
    }
    const boost::intrusive_ptr<io::CXMLReaderImpl<wchar_t>> reader =
        FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader)
    {
        logWithHint("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }
    // readGUIElement moves this same reader to the end of the tag it was given, so the next read
    // continues after that whole element.
    while (reader->read())
        readGUIElement(reader, parent);
    // Known only after reading, so elements created before the error stay in the tree although the
    // result is false.
    if (reader->hasError())
    {
        logWithHint("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }
    return true;
}

// Creates the element for the tag under the reader, then reads on to its closing tag, applying
// attributes and recursing into nested elements. Needs the file system once it meets an attributes
// tag.
void CGUIEnvironment::readGUIElement(const boost::intrusive_ptr<io::CXMLReaderImpl<wchar_t>>& reader,
                                     IGUIElement* parent)
{
    // Shared by the nested calls on one thread, while loads on different threads count separately.
    static thread_local int depth = 0;
    const io::E_XML_NODE_TYPE kind = reader->getNodeType();
    if (kind == io::EXNT_NONE || kind == io::EXNT_ELEMENT_END || kind == io::EXNT_UNKNOWN)
        return;
    if (kind != io::EXNT_ELEMENT)
        return;
    // The outermost tag runs with a depth of 0 and raises it to 1, so 64 nested tags are accepted
    // and the 65th stops the load.
    if (depth >= kMaxElementDepth)
    {
        log("The GUI file nests its elements too deep; the rest is skipped", ELL_ERROR);
        // Using up the input makes the read loops of all the outer calls end as well; otherwise
        // they would go on in the middle of the skipped element.
        while (reader->read())
            ;
        return;
    }
    // The destructor lowers the count however the call ends, so the next load on this thread
    // starts from 0 again.
    struct Depth
    {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } nesting;

    GUIPtr<IGUIElement> node;
    // The root tag creates nothing: it stands for the existing root, whose attributes are then
    // overwritten from the file.
    if (!parent && isNamed(*reader, kRootTag))
        node = getRootElement();
    else if (isNamed(*reader, kElementTag))
    {
        const std::string type = toNarrow(reader->getAttributeValue(L"type"));
        node = addGUIElement(type.c_str(), parent);
        if (!node)
            logWithHint("Could not create GUI element of unknown type", type.c_str(), ELL_INFORMATION);
    }
    // Nested elements consume their own closing tags in the recursive call, so the first closing
    // element or root tag seen here belongs to this call. An unknown tag is only logged; its
    // contents pass through this same loop, so an element inside it becomes a child of the current
    // node.
    while (reader->read())
    {
        if (reader->getNodeType() == io::EXNT_ELEMENT)
        {
            if (isNamed(*reader, kAttributesTag))
            {
                const boost::intrusive_ptr<io::IAttributes> attributes =
                    FileSystem->createEmptyAttributes(Driver.get());
                // Read even when no element could be created; the values are then simply dropped.
                io::CAttributesXMLReader(reader, true).read(attributes.get());
                if (node)
                    node->readAttributes(attributes.get());
            }
            else if (isNamed(*reader, kElementTag) || isNamed(*reader, kRootTag))
                readGUIElement(reader, node.get());
            else
                logWithHint("Found unknown element in ombrel GUI file", toNarrow(reader->getNodeName()).c_str(),
                            ELL_INFORMATION);
        }
        else if (reader->getNodeType() == io::EXNT_ELEMENT_END &&
                 (isNamed(*reader, kElementTag) || isNamed(*reader, kRootTag)))
            return;
    }
}

}  // namespace ombrel::gui
