/*
 * Checks the typed attribute container and its XML form. Helpers write a container to bytes in
 * memory and read a document back, and a sample collector remembers what it added so that another
 * container can be checked against it. The later tests skip XML and pin down contexts, setters,
 * defaults, text parsing and conversion between types. Many expected values are exact texts or
 * numbers, so a change in parsing or formatting shows up here first.
 */
#include "IoTestHelpers.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/io/CAttributes.h"
#include "ombrel/io/CAttributesXMLReader.h"
#include "ombrel/io/CAttributesXMLWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace ombrel::io
{
namespace
{

using namespace core;
using video::SColor;
using video::SColorf;

// The null ends the list, since no length is passed along with it. Positions count from 0, so
// "high" is 2 and the null itself sits at 3.
constexpr const char* kLevels[] = {"low", "mid", "high", nullptr};

std::string toXML(IAttributes& attributes)
{
    // Held here so that the bytes can still be read once the temporary writer is gone.
    const auto file = makeCounted<CRecordingFile>();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns a string.
    EXPECT_TRUE(CAttributesXMLWriter(makeCounted<CXMLWriter>(file), true).write(&attributes));
    return file->bytes;
}

bool fromXML(std::string_view document, IAttributes& attributes)
{
    // The temporary file lives until the end of this whole expression, so it is still there while
    // the attributes are read.
    return CAttributesXMLReader(createXMLReaderWide(fileOver(document).get())).read(&attributes);
}

/// Adds values to one container, and later expects them in another.
class CSamples
{
public:
    // T is deduced from the two member pointers alone. type_identity_t keeps the value out of
    // deduction, which is what lets callers pass plain braced lists such as {1, 2, 3}.
    template <class T>
    void add(void (IAttributes::*adder)(std::string_view, const T&, bool),
             T (IAttributes::*getter)(SAttributeKey) const, const std::type_identity_t<T>& value)
    {
        // The number of earlier checks makes the name unique: sample0, sample1 and so on.
        const std::string name = "sample" + std::to_string(m_checks.size());
        (attributes.*adder)(name, value, false);
        // Captures by copy, because the check runs long after the arguments of this call are gone.
        m_checks.push_back([=](const IAttributes& other) { EXPECT_EQ((other.*getter)(name), value) << name; });
    }

    // Types are compared index by index, so the order of attributes must survive as well. The
    // count is asserted first, as unequal lists would make that comparison meaningless.
    void expectIn(const IAttributes& other) const
    {
        for (const auto& check : m_checks)
            check(other);
        ASSERT_EQ(other.getAttributeCount(), attributes.getAttributeCount());
        for (int i = 0; i < other.getAttributeCount(); ++i)
            EXPECT_EQ(other.getAttributeType(i), attributes.getAttributeType(i));
    }

    // Public so that a test can add values that have no matching adder and getter. expectIn
    // compares those by count and type only.
    CAttributes attributes;

private:
    std::vector<std::function<void(const IAttributes&)>> m_checks;
};

TEST(AttributesXML, EveryTypeSurvivesARoundTrip)
{
    using A = IAttributes;
    // One third has no exact binary or short decimal form, so it comes back equal only if enough
    // digits are written.
    const float third = 1.0f / 3.0f;
    // Holds quotes, markup, text that already looks escaped, a line break and a character beyond 8
    // bits. Decoding "&amp;lt;" twice, for example, would turn it into "<".
    const wchar_t* const awkward = L"<\"a\"> &amp;lt; &#47;\n\u20AC";
    const uint8_t bytes[] = {0, 0x7f, 0xff};

    CSamples samples;
    samples.add(&A::addInt, &A::getInt, INT32_MIN);
    samples.add(&A::addFloat, &A::getFloat, -0.15625f);
    samples.add(&A::addBool, &A::getBool, true);
    samples.add(&A::addColorf, &A::getColorf, {third, 0.5f, 2, 0});
    samples.add(&A::addVector2di, &A::getVector2di, {INT32_MAX, -2});
    samples.add(&A::addVector3di, &A::getVector3di, {1, -2, 3});
    samples.add(&A::addVector4di, &A::getVector4di, {1, -2, 3, 4});
    samples.add(&A::addVector2d, &A::getVector2d, {third, -1e-20f});
    samples.add(&A::addVector3d, &A::getVector3d, {third, 2, 3});
    samples.add(&A::addVector4d, &A::getVector4d, {third, 2, 3, 4});
    samples.add(&A::addRect, &A::getRect, {1, 2, 3, 4});
    samples.add(&A::addMatrix2, &A::getMatrix2, {{third, 2, 3, 4}});
    samples.add(&A::addMatrix3, &A::getMatrix3, {{third, 2, 3, 4, 5, 6, 7, 8, 9}});
    samples.add(&A::addMatrix, &A::getMatrix, quaternion::fromEuler({1, 2, 3}).getTransform({4, 5, 6}));
    samples.add(&A::addQuaternion, &A::getQuaternion, quaternion::fromEuler({1, 2, 3}));
    samples.add(&A::addBox3d, &A::getBox3d, {});
    samples.add(&A::addPlane, &A::getPlane, {{1, 2, 3}, third});
    samples.add(&A::addTriangle, &A::getTriangle, {{1, 2, 3}, {4, 5, 6}, {7, 8, third}});
    samples.add(&A::addLine2d, &A::getLine2d, {{1, 2}, {3, third}});
    samples.add(&A::addLine3d, &A::getLine3d, {{1, 2, 3}, {4, 5, third}});
    samples.add(&A::addStringWArray, &A::getStringWArray, {L"one", L"", awkward});
    // Runs one channel up and another down through all 256 values, so that a rounding error at any
    // single value is caught.
    for (int level = 0; level < 256; ++level)
        samples.add(&A::addColor, &A::getColor, {level, 255 - level, 1, 128});
    // These bypass the collector. Text, bytes and level are checked by value further down; for the
    // texture, light and pointer only the type is compared.
    samples.attributes.addStringW("text", awkward);
    samples.attributes.addBinary("bytes", bytes, sizeof(bytes));
    samples.attributes.addEnum("level", 2, kLevels);
    samples.attributes.addTextureFromText("texture", L"");
    samples.attributes.addLightFromText("light", L"");
    samples.attributes.addUserPointer("pointer", &samples);

    CAttributes copy;
    ASSERT_TRUE(fromXML(toXML(samples.attributes), copy));
    samples.expectIn(copy);
    EXPECT_EQ(copy.getStringW("text"), awkward);
    EXPECT_EQ(copy.getEnumIndex("level", kLevels), 2);
    // Filled with 9 to show what gets written. Three bytes are stored and four requested, and the
    // last must come back as 0 rather than stay 9.
    std::array<uint8_t, 4> restored{9, 9, 9, 9};
    copy.getBinary("bytes", restored.data(), 4);
    EXPECT_EQ(restored, (std::array<uint8_t, 4>{0, 0x7f, 0xff, 0}));
}

TEST(AttributesXML, PythonParsesWhatIsWritten)
{
    CAttributes attributes;
    attributes.addString("a<b", "\"x\" & y\n");
    // The group's index becomes part of its name, which the output below shows as "group0".
    attributes.pushGroup(0);
    attributes.addVector2d("Pos", {0.1f, -2});
    attributes.addStringWArray("List", {L"p", L"q"});
    attributes.popContext();

    const test::TempDir dir;
    test::WriteFile(dir / "out.xml", toXML(attributes));
    const auto result = test::RunPython(R"(
import sys, xml.etree.ElementTree as tree
for element in tree.fromstring(open(sys.argv[1], 'rb').read().decode('utf-32')).iter():
    print(element.tag, len(element), element.attrib)
)",
                                        {dir / "out.xml"});
    // Python prints attributes in its own notation, so the \n here is a backslash and an n. 0.1f
    // appears with ten significant digits as 0.1000000015.
    EXPECT_EQ(result.output, R"(attributes 2 {}
string 0 {'name': 'a<b', 'value': '"x" & y\n'}
group 2 {'name': 'group0'}
vector2d 0 {'name': 'Pos', 'value': '0.1000000015, -2'}
stringwarray 0 {'name': 'List', 'count': '2', 'value0': 'p', 'value1': 'q'}
)");
}

TEST(AttributesXML, ReadsSloppyDocumentsSafely)
{
    CAttributes attributes;
    // Five elements count as attributes: path, p, the nameless int, short and huge. The floatlist
    // and the unknown element are skipped, and the empty group adds a context instead.
    ASSERT_TRUE(fromXML(R"(<attributes>
        <group name="empty"/><floatlist name="skipped" value="1"/><mystery/>
        <string name="path" value="a&#47;b&#38;"/><userPointer name="p" value="0x1234"/><int/>
        <stringwarray name="short" count="2" value0="a"/><stringwarray name="huge" count="2000000000"/>
        </attributes>)",
                        attributes));
    EXPECT_EQ(attributes.getContextCount(), 1);
    EXPECT_EQ(attributes.getAttributeCount(), 5);
    EXPECT_EQ(attributes.getString("path"), "a/b&");
    // An address taken from a document means nothing in this process, so it is read as null.
    EXPECT_EQ(attributes.getUserPointer("p"), nullptr);
    // The count promises two strings but only value0 is there, so the second is empty.
    EXPECT_EQ(attributes.getStringWArray("short"), (std::vector<std::wstring>{L"a", L""}));
    // A huge count must not decide how much is allocated; the size has to stay below 10000.
    EXPECT_LT(attributes.getStringWArray("huge").size(), 10000u);
}

TEST(AttributesXML, ReportsDamagedInputAndAFullDisk)
{
    const host::LogCapture log;
    CAttributes attributes;
    // An element left open, a closing tag that was never opened, and an empty document.
    for (const char* document : {"<attributes><int name='a' value='1'/>", "<attributes></group></attributes>", ""})
        EXPECT_FALSE(fromXML(document, attributes)) << document;

    // With true as second argument the reader's current node must itself be the attributes
    // element. After one read() it stands on "node" and fails. That failure must not move it, as
    // the next read() is expected to land on "attributes".
    const auto reader = createXMLReaderWide(fileOver("<node><attributes/></node>").get());
    reader->read();
    EXPECT_FALSE(CAttributesXMLReader(reader, true).read(&attributes));
    reader->read();
    EXPECT_TRUE(CAttributesXMLReader(reader, true).read(&attributes));

    const auto file = makeCounted<CRecordingFile>();
    // At four bytes per character, 50 bytes hold only twelve characters, so the disk is "full"
    // before even the XML header is finished.
    file->capacity = 50;
    EXPECT_FALSE(CAttributesXMLWriter(makeCounted<CXMLWriter>(file)).write(&attributes));
    EXPECT_TRUE(log.Contains("Cannot write XML file: recording"));
}

TEST(Attributes, ContextsKeepTheirOwnAttributes)
{
    CAttributes attributes;
    attributes.addInt("A", 1);
    // Name and index together form "node3", the name by which the context is found again below.
    attributes.pushContext("node", 3);
    EXPECT_FALSE(attributes.existsAttribute("A"));
    attributes.addInt("A", 2);
    attributes.popContext();
    // One pop more than was pushed. The root stays current, and asking for a second child when
    // there is only one changes nothing either, so A still reads as 1.
    attributes.popContext();
    attributes.pushContextAt(1);
    EXPECT_EQ(attributes.getInt("A"), 1);

    // Enters the existing context instead of making a new one, as its own A of 2 shows.
    attributes.pushContext("node3");
    EXPECT_EQ(attributes.getInt("A"), 2);
    // Called from inside the child, and it still empties the whole tree and returns to an unnamed
    // root.
    attributes.clear();
    EXPECT_EQ(attributes.getContextName(), "");
    EXPECT_EQ(attributes.getContextCount() + attributes.getAttributeCount(), 0);
}

TEST(Attributes, SetChangesTheFirstOfANameAppendsOrRemoves)
{
    CAttributes attributes;
    attributes.addInt("A", 1);
    attributes.addInt("A", 2);
    // Changes only the first A, which stays an int, so 5.9 becomes 5. Names are case-sensitive, so
    // "a" is appended as a third attribute. The index -1 and the null string for an absent name
    // add nothing. Joined together the values read "5", "2", "1.5".
    attributes.setFloat("A", 5.9f);
    attributes.setFloat("a", 1.5f);
    attributes.setFloat(-1, 1.5f);
    attributes.setString("absent", nullptr);
    ASSERT_EQ(attributes.getAttributeCount(), 3);
    EXPECT_EQ(attributes.getString(0) + attributes.getString(1) + attributes.getString(2), "521.5");

    // A null string removes the first A, so the second one, holding 2, answers from now on.
    attributes.setString("A", nullptr);
    EXPECT_EQ(attributes.getInt("A"), 2);
    // The given size includes the terminator, so two characters of "1.5" fit.
    char text[3];
    attributes.getString("a", text, sizeof(text));
    EXPECT_STREQ(text, "1.");
}

TEST(Attributes, MissingOnesAndUnconvertibleOnesHaveDifferentDefaults)
{
    CAttributes attributes;
    attributes.addInt("int", 1);
    // A getter falls back in two ways, with one value for an absent name and another for an
    // attribute that can't be converted. For quaternions, boxes and float colours the two differ,
    // so they can't be merged.
    EXPECT_EQ(attributes.getQuaternion("missing"), quaternion(0, 1, 0, 0));
    EXPECT_EQ(attributes.getQuaternion("int"), quaternion());
    EXPECT_EQ(attributes.getBox3d("missing"), aabbox3df(vector3df()));
    EXPECT_EQ(attributes.getBox3d("int"), aabbox3df());
    EXPECT_EQ(attributes.getColorf("missing"), SColorf(0, 0, 0, 1));
    EXPECT_EQ(attributes.getColorf("int"), SColorf(1, 1, 1, 1));
    // Only index 0 exists, so 1 lies just past the end.
    EXPECT_EQ(attributes.getAttributeType(1), EAT_UNKNOWN);
    EXPECT_STREQ(attributes.getAttributeTypeString("missing"), L"unknown");
}

TEST(Attributes, ParseTextByTheirType)
{
    // An integer vector stops at a dot: "1.9, -1.9, 7" is read as 1, 9, -1 and the rest is
    // dropped. Float vectors skip a leading dot, so ".5" gives 5, and a minus with a space after
    // it gives 0. Bools don't accept "TRUE", and pointers need the 0x prefix. Floats print with
    // six significant digits here, fewer than in the XML.
    const struct
    {
        E_ATTRIBUTE_TYPE type;
        const wchar_t* text;
        const char* expected;
    } cases[] = {
        {EAT_INT, L"  -7abc", "-7"},
        {EAT_FLOAT, L"1234567", "1.23457e+06"},
        {EAT_BOOL, L"TRUE", "false"},
        {EAT_VECTOR3D, L"x=1.5,y=-2,z=3e2", "1.5, -2, 300"},
        {EAT_VECTOR3D, L".5 +3", "5, 3, 0"},
        {EAT_VECTOR3D, L"1 - 4", "1, 0, 0"},
        {EAT_VECTOR3DI, L"1.9, -1.9, 7", "1, 9, -1"},
        {EAT_QUATERNION, nullptr, "0, 0, 0, 0"},
        {EAT_COLOR, L"FFff0000", "1, 0, 0, 1"},
        {EAT_USER_POINTER, L"0x1f200000000", "0x1f200000000"},
        {EAT_USER_POINTER, L"1f2", "0x0"},
    };
    for (const auto& c : cases)
    {
        CAttributes attributes;
        attributes.addFromText(c.type, "value", c.text);
        EXPECT_EQ(attributes.getString("value"), c.expected);
    }
}

TEST(Attributes, ConvertBetweenNumericTypes)
{
    CAttributes attributes;
    attributes.addVector2d("v2", {10, 20});
    attributes.addVector3d("v3", {1, 2, 3});
    attributes.addVector3di("v3i", {255, 0, 51});
    attributes.addMatrix2("m2", {{5, 6, 7, 8}});
    attributes.addTriangle("triangle", {{0, 0, 2}, {4, 0, 2}, {0, 4, 2}});
    attributes.addQuaternion("rotation", {0, 0, 1, 0});
    attributes.addMatrix("matrix", matrix4f::fromScale({-1, -1, 1}));

    // A 2d vector fills both corners of a rectangle, and in a matrix it replaces the start of the
    // last row of the identity, where the translation lies.
    EXPECT_EQ(attributes.getRect("v2"), recti(10, 20, 10, 20));
    EXPECT_EQ(attributes.getMatrix2("v2"), (matrix2f{{1, 0, 10, 20}}));
    EXPECT_EQ(attributes.getMatrix3("v2"), (matrix3f{{1, 0, 0, 0, 1, 0, 10, 20, 1}}));
    EXPECT_EQ(attributes.getMatrix("v3"), matrix4f::fromTranslation({1, 2, 3}));
    // Unlike the float vector above, an integer vector gives the identity and no translation.
    EXPECT_EQ(attributes.getMatrix("v3i"), matrix4f());
    // Integer components count as 0 to 255, so 51 becomes 51/255 = 0.2. The absent fourth one
    // leaves alpha at 0.
    EXPECT_EQ(attributes.getColorf("v3i"), SColorf(1, 0, 0.2f, 0));
    // The four numbers fill the first four places in sequence, not the upper left 2x2 block: the 8
    // starts the second row, and the rest stays identity.
    EXPECT_EQ(attributes.getMatrix3("m2"), (matrix3f{{5, 6, 7, 8, 1, 0, 0, 0, 1}}));
    // The triangle lies at z = 2 with its normal along z, and normal times point plus d is zero,
    // so d is -2.
    EXPECT_EQ(attributes.getPlane("triangle"), plane3df({0, 0, 1}, -2));
    // Both are a half turn about z. Going back from the matrix gives -1 instead of 1, which is the
    // same rotation with the opposite sign.
    EXPECT_EQ(attributes.getMatrix("rotation"), attributes.getMatrix("matrix"));
    EXPECT_EQ(attributes.getQuaternion("matrix"), quaternion(0, 0, -1, 0));

    // The attribute keeps its type when set from another one; the components not supplied become
    // 0.
    attributes.setVector2di("rotation", {7, 8});
    EXPECT_EQ(attributes.getQuaternion("rotation"), quaternion(7, 8, 0, 0));

    attributes.addColor("color", {});
    // The text holds the integer's bytes in reverse order: 0x11223344 is written as 44332211.
    attributes.setInt("color", 0x11223344);
    EXPECT_EQ(attributes.getColor("color"), SColor(0x33, 0x22, 0x11, 0x44));
    EXPECT_EQ(attributes.getInt("color"), 0x11223344);
    EXPECT_EQ(attributes.getStringW("color"), L"44332211");
}

TEST(Attributes, EnumerationsAreLiteralsWithAPosition)
{
    CAttributes attributes;
    // The literal is matched to its position regardless of case, so getInt gives 1. Looking the
    // stored literal up again through getEnumIndex gives -1.
    attributes.addEnum("level", "MID", kLevels);
    EXPECT_EQ(attributes.getInt("level"), 1);
    EXPECT_EQ(attributes.getEnumIndex("level", kLevels), -1);
    // Position 3 is the null that ends the list, so there is no literal to return.
    attributes.setInt("level", 3);
    EXPECT_STREQ(attributes.getEnum("level"), "");

    std::vector<std::string> literals;
    attributes.getEnumLiterals("level", literals);
    // An absent name must leave the vector as it was, with the three literals from the call
    // before.
    attributes.getEnumLiterals("missing", literals);
    EXPECT_EQ(literals, (std::vector<std::string>{"low", "mid", "high"}));
}

}  // namespace
}  // namespace ombrel::io
