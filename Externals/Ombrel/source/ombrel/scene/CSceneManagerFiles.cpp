/*
 * Saves a scene graph as XML and builds nodes from such a file. The writer walks from the root and
 * gives each node that is not under a debug object an element with its attributes, optional
 * sections and then its children. The reader goes through the file once with a stack of open
 * nodes, so a new node becomes a child of the one on top. Both share one XML stream with the
 * attribute reader or writer they call, so the order of calls is the order in the file.
 */
#include "ombrel/Log.h"
#include "ombrel/core/Text.h"
#include "ombrel/io/CAttributesXMLReader.h"
#include "ombrel/io/CAttributesXMLWriter.h"
#include "ombrel/io/CXMLReaderImpl.h"
#include "ombrel/io/CXMLWriter.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneUserDataSerializer.h"

namespace ombrel::scene
{
namespace
{

constexpr const wchar_t* kSceneElement = L"ombrel_scene";
constexpr const wchar_t* kNodeElement = L"node";
constexpr const wchar_t* kTypeAttribute = L"type";
constexpr const wchar_t* kAttributesElement = L"attributes";
constexpr const wchar_t* kMaterialsElement = L"materials";
constexpr const wchar_t* kUserDataElement = L"userData";

boost::intrusive_ptr<io::IAttributes> createAttributes(const CSceneManager& manager)
{
    return manager.getFileSystem()->createEmptyAttributes(manager.getVideoDriver());
}

struct SSceneWriter
{
    bool write()
    {
        xml->writeHeader();
        // The first callback opens an element and the second closes it after the children, which
        // nests them inside their parent's element.
        manager.getRootSceneNode()->walk([this](ISceneNode& node) { return open(node); },
                                         [this](ISceneNode& node) { close(getElementName(node), 2); });
        return !xml->hasError();
    }

    const wchar_t* getElementName(const ISceneNode& node) const
    {
        return &node == manager.getRootSceneNode() ? kSceneElement : kNodeElement;
    }

    E_WALK open(ISceneNode& node)
    {
        // Leaves out the children of a debug object too, as Skip does not enter them.
        if (node.isDebugObject())
            return E_WALK::Skip;
        const std::wstring type = core::widen(manager.getSceneNodeTypeName(node.getType()));
        const wchar_t* element = getElementName(node);
        // Comparing pointers is enough, as getElementName returns one of the two constants. The
        // root gets no type, because the reader maps its element to the existing root node and
        // creates nothing.
        xml->writeElement(element, false, {{kTypeAttribute, element == kNodeElement ? type.c_str() : nullptr}});
        breakLines(2);

        const auto attributes = createAttributes(manager);
        node.writeAttributes(attributes.get());
        if (attributes->getAttributeCount() != 0)
        {
            io::CAttributesXMLWriter(xml).write(attributes.get());
            breakLines(1);
        }
        if (node.getMaterialCount() != 0)
        {
            openSection(kMaterialsElement);
            close(kMaterialsElement, 1);
        }
        if (const auto userData = serializer ? serializer->createUserData(node) : nullptr)
        {
            breakLines(1);
            openSection(kUserDataElement);
            io::CAttributesXMLWriter(xml).write(userData.get());
            close(kUserDataElement, 2);
        }
        return E_WALK::Enter;
    }

    void openSection(const wchar_t* element)
    {
        xml->writeElement(element, false);
        breakLines(1);
    }

    void close(const wchar_t* element, int lineBreaks)
    {
        xml->writeClosingTag(element);
        breakLines(lineBreaks);
    }

    void breakLines(int count)
    {
        for (int i = 0; i < count; ++i)
            xml->writeLineBreak();
    }

    // Filled by position in saveScene, so the order of these fields matters. serializer may be
    // null.
    CSceneManager& manager;
    boost::intrusive_ptr<io::CXMLWriter> xml;
    ISceneUserDataSerializer* serializer;
};

struct SSceneReader
{
    /// Deeper nodes are left out, since a tree is destroyed by recursion.
    static constexpr size_t kMaxDepth = 1000;

    bool read()
    {
        while (xml->read())
        {
            const bool isNode = isAt(kNodeElement) || isAt(kSceneElement);
            // Pushes a null node as well, so that an end tag pops the entry which its own start
            // tag pushed.
            if (xml->getNodeType() == io::EXNT_ELEMENT && isNode)
                openNodes.push_back(createNode());
            else if (xml->getNodeType() == io::EXNT_ELEMENT)
                readSection();
            else if (xml->getNodeType() == io::EXNT_ELEMENT_END && isNode && !openNodes.empty())
                closeNode();
        }
        return !xml->hasError();
    }

    bool isAt(std::wstring_view element) const { return element == xml->getNodeName(); }
    ISceneNode* getOpenNode() const { return openNodes.empty() ? nullptr : openNodes.back().get(); }

    SceneNodePtr createNode() const
    {
        ISceneNode* parent = getOpenNode();
        // An empty stack and a null on top are treated alike, so nodes inside one that could not
        // be made are left out too. If B sits in an A of unknown type, both push null.
        if (!parent)
            return isAt(kSceneElement) ? manager.getRootSceneNode() : nullptr;
        // The root makes the stack one deep, so nodes are made down to level 1000 below it and
        // refused from level 1001.
        if (!isAt(kNodeElement) || openNodes.size() > kMaxDepth)
            return nullptr;

        const std::string type = core::narrow(xml->getAttributeValueOrEmpty(kTypeAttribute));
        SceneNodePtr node = manager.addSceneNode(type, parent);
        if (!node)
            logWithHint("Could not create scene node of unknown type", type.c_str());
        return node;
    }

    void closeNode()
    {
        // Called at the end tag, when the node has its attributes and children, so children are
        // reported before their parent.
        if (getOpenNode() && serializer)
            serializer->onCreateNode(*getOpenNode());
        openNodes.pop_back();
    }

    void readSection()
    {
        ISceneNode* node = getOpenNode();
        if (isAt(kAttributesElement))
        {
            // Read even when there is no node to take them, since that moves the reader past the
            // section.
            if (const auto attributes = readAttributes(); node)
                node->readAttributes(attributes.get());
            return;
        }

        const bool isUserData = isAt(kUserDataElement);
        if (!isUserData && !isAt(kMaterialsElement))
            logWithHint("Found unknown element in ombrel scene file", core::narrow(xml->getNodeName()).c_str());
        // Passes over the rest of the section by counting tags: with one nested element depth goes
        // 1, 2, 1, 0. Text leaves it unchanged, and a file that ends early stops the loop through
        // read.
        for (int depth = 1; depth > 0 && xml->read();)
        {
            const bool opens = xml->getNodeType() == io::EXNT_ELEMENT;
            // Left out of the depth count, which relies on readAttributes reading up to and
            // including the end tag.
            if (opens && isUserData && node && serializer && isAt(kAttributesElement))
                serializer->onReadUserData(*node, *readAttributes());
            else
                depth += opens - (xml->getNodeType() == io::EXNT_ELEMENT_END);
        }
    }

    boost::intrusive_ptr<io::IAttributes> readAttributes() const
    {
        auto attributes = createAttributes(manager);
        io::CAttributesXMLReader(xml, true).read(attributes.get());
        return attributes;
    }

    CSceneManager& manager;
    boost::intrusive_ptr<io::CXMLReaderImpl<wchar_t>> xml;
    ISceneUserDataSerializer* serializer;
    std::vector<SceneNodePtr> openNodes{};  ///< null for an element whose node was not made
};

}  // namespace

bool CSceneManager::saveScene(const std::string& fileName, ISceneUserDataSerializer* serializer)
{
    return saveScene(m_fileSystem->createWriteFile(fileName), serializer);
}

bool CSceneManager::saveScene(const boost::intrusive_ptr<io::IWriteFile>& file, ISceneUserDataSerializer* serializer)
{
    const auto xml = file ? m_fileSystem->createXMLWriter(file) : nullptr;
    return xml && SSceneWriter{*this, xml, serializer}.write();
}

bool CSceneManager::loadScene(const std::string& fileName, ISceneUserDataSerializer* serializer)
{
    const auto file = m_fileSystem->openFile(fileName);
    if (!file)
        logWithHint("Unable to open scene file", fileName.c_str(), ELL_ERROR);
    // The overload would report a missing file a second time, so it is not called for one.
    return file && loadScene(file, serializer);
}

bool CSceneManager::loadScene(const boost::intrusive_ptr<io::IReadFile>& file, ISceneUserDataSerializer* serializer)
{
    if (!file)
    {
        log("Unable to open scene file", ELL_ERROR);
        return false;
    }
    const auto xml = m_fileSystem->createXMLReader(file);
    // Nodes made before an error stay in the scene.
    if (xml && SSceneReader{*this, xml, serializer}.read())
        return true;
    logWithHint("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
    return false;
}

}  // namespace ombrel::scene
