#include "cvwebtools/Conversions.h"
#include "cvwebtools/FileStream.h"
#include "cvwebtools/JsonBinding.h"
#include "cvwebtools/StringPairs.h"
#include "cvwebtools/TypedValue.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using cvwebtools::Result;
using cvwebtools::TypedValue;

TEST(WebToolsBinding, ConvertsNumbersToTextAndBack)
{
    EXPECT_EQ(cvwebtools::ToString(true), "true");
    EXPECT_EQ(cvwebtools::ToString(-42), "-42");
    EXPECT_EQ(cvwebtools::ToString(4000000000ul), "4000000000");
    EXPECT_EQ(cvwebtools::ToString(2.0 / 3.0, 3), "0.667");

    int number = 7;
    EXPECT_TRUE(cvwebtools::FromString("-12 apples", number));
    EXPECT_EQ(number, -12);
    EXPECT_FALSE(cvwebtools::FromString("apples", number));
    unsigned positive = 7;
    EXPECT_FALSE(cvwebtools::FromString("-1", positive));
    bool flag = false;
    EXPECT_TRUE(cvwebtools::FromString("true", flag));
    EXPECT_TRUE(flag);
    double real = 0;
    EXPECT_TRUE(cvwebtools::FromString("2.5", real));
    EXPECT_EQ(real, 2.5);
}

// Each JSON kind becomes the typed value of its kind; a real keeps two decimals.
TEST(WebToolsBinding, TurnsJsonValuesIntoTypedValues)
{
    struct Case
    {
        const char* json;
        TypedValue expected;
    };
    const Case cases[] = {
        {R"("text")", TypedValue(std::string("text"))},
        {"7", TypedValue("7", TypedValue::UInt)},
        {"-7", TypedValue("-7", TypedValue::Int)},
        {"1.005", TypedValue("1.00", TypedValue::Double)},
        {"1.5e1", TypedValue("15", TypedValue::UInt)},
        {"false", TypedValue("false", TypedValue::Bool)},
        {"[1, 2]", TypedValue("[1,2]\n", TypedValue::Json)},
        {R"({"b": {"c": null}})", TypedValue("{\"b\":{\"c\":null}}\n", TypedValue::Json)},
    };
    for (const Case& c : cases)
    {
        Json::Value value;
        ASSERT_EQ(cvwebtools::ParseJson(c.json, value), Result::Ok) << c.json;
        TypedValue typed;
        EXPECT_EQ(cvwebtools::ToTypedValue(value, typed), Result::Ok) << c.json;
        EXPECT_EQ(typed, c.expected) << c.json << " gave " << typed.GetText();
    }
    TypedValue typed;
    EXPECT_EQ(cvwebtools::ToTypedValue(Json::Value(), typed), Result::InvalidArgument);
    std::string text;
    EXPECT_EQ(TypedValue(3).GetString(text), Result::InvalidArgument);
    EXPECT_EQ(TypedValue(std::string("s")).GetString(text), Result::Ok);
    EXPECT_EQ(text, "s");
}

TEST(WebToolsBinding, ReadsMembersWithTheGetterOfTheirKind)
{
    cvwebtools::JsonReader reader;
    EXPECT_EQ(reader.Parse("{broken"), Result::InvalidArgument);
    EXPECT_EQ(cvwebtools::ParseJson(nullptr).isNull(), true);
    ASSERT_EQ(reader.Parse(R"({"i": -3, "u": 4000000000, "d": 2, "b": true, "s": "x", "o": {"n": 5}})"), Result::Ok);

    int i = 0;
    unsigned u = 0;
    double d = 0;
    bool b = false;
    std::string s;
    EXPECT_EQ(reader.ByName("i", i), Result::Ok);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(reader.ByName("u", u), Result::Ok);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(reader.ByName("u", i), Result::InvalidArgument) << "out of an int's range";
    EXPECT_EQ(reader.ByName("d", d), Result::Ok);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(reader.ByName("b", b), Result::Ok);
    EXPECT_TRUE(b);
    EXPECT_EQ(reader.ByName("s", s), Result::Ok);
    EXPECT_EQ(s, "x");
    EXPECT_EQ(reader.ByName("s", i), Result::InvalidArgument);
    EXPECT_EQ(reader.ByName("missing", i), Result::InvalidState);
    EXPECT_EQ(reader.Member("o").ByName("n", i), Result::Ok);
    EXPECT_EQ(i, 5);
}

TEST(WebToolsBinding, CopiesTheMembersThatAreNotExcluded)
{
    cvwebtools::JsonReader reader;
    ASSERT_EQ(reader.Parse(R"({"a": 1, "b": "two", "c": [3], "d": null})"), Result::Ok);
    const char* const skipD[] = {"d"};
    cvwebtools::TypedValueMap map{{"a", TypedValue(std::string("kept"))}};
    EXPECT_EQ(cvwebtools::ExcludeItems(reader, std::begin(skipD), std::end(skipD), map), Result::Ok);
    EXPECT_EQ(cvwebtools::Find(map, "a"), TypedValue(std::string("kept"))) << "a name already there keeps its value";
    EXPECT_EQ(cvwebtools::Find(map, "b"), TypedValue(std::string("two")));
    EXPECT_EQ(cvwebtools::Find(map, "c"), TypedValue("[3]\n", TypedValue::Json));
    EXPECT_EQ(cvwebtools::Find(map, "d"), TypedValue::Empty());

    const char* const skipA[] = {"a"};
    cvwebtools::TypedValueMap stopped;
    EXPECT_EQ(cvwebtools::ExcludeItems(reader, std::begin(skipA), std::end(skipA), stopped), Result::InvalidArgument)
        << "a null member stops the copy";
    EXPECT_EQ(stopped.size(), 2u);

    const char* const withNull[] = {"x", nullptr};
    cvwebtools::StringPairs pairs;
    EXPECT_EQ(cvwebtools::ExcludeItems(reader, std::begin(withNull), std::end(withNull), pairs),
              Result::InvalidArgument);
    EXPECT_EQ(cvwebtools::ExcludeItems(reader, nullptr, nullptr, pairs), Result::InvalidArgument);

    cvwebtools::StringPairs all;
    EXPECT_EQ(cvwebtools::CopyAllItems(reader, all), Result::Ok);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.Get("c"), "[3]\n");
    EXPECT_EQ(cvwebtools::CopyAllItems(reader.Member("b"), all), Result::InvalidState);
}

// What a reader takes out, a writer puts back with the same kinds.
TEST(WebToolsBinding, WritesTypedValuesBackWithTheirKinds)
{
    cvwebtools::JsonReader reader;
    ASSERT_EQ(reader.Parse(R"({"i": -3, "u": 4, "r": 2.25, "b": true, "s": "x", "o": {"n": [1]}})"), Result::Ok);
    const char* const none[] = {""};
    cvwebtools::TypedValueMap map;
    ASSERT_EQ(cvwebtools::ExcludeItems(reader, std::begin(none), std::end(none), map), Result::Ok);

    cvwebtools::JsonWriter writer;
    EXPECT_EQ(writer.ByName("record").Write(map), Result::Ok);
    std::string text;
    writer.ToJsonText(text);
    EXPECT_EQ(text, R"({"record":{"b":true,"i":-3,"o":{"n":[1]},"r":2.25,"s":"x","u":4}})"
                    "\n");
    EXPECT_TRUE(writer.Root()["record"]["i"].isInt());
    EXPECT_EQ(writer.Root()["record"]["u"].type(), Json::uintValue);

    cvwebtools::JsonWriter other;
    EXPECT_EQ(other.Write(TypedValue()), Result::InvalidArgument);
    EXPECT_EQ(other.Write(TypedValue("{oops", TypedValue::Json)), Result::InvalidArgument);
    EXPECT_EQ(other.Write(static_cast<const char*>(nullptr)), Result::InvalidArgument);
    cvwebtools::StringPairs pairs;
    pairs.Set("k", "[true]");
    pairs.Set("k", "{\"v\":1}");
    EXPECT_EQ(pairs.size(), 1u);
    EXPECT_EQ(other.Write(pairs), Result::Ok);
    other.ToJsonText(text);
    EXPECT_EQ(text, "{\"k\":{\"v\":1}}\n");
}

TEST(WebToolsBinding, StringPairsAppendAnAbsentKeyOnGet)
{
    cvwebtools::StringPairs pairs;
    EXPECT_EQ(pairs.Find("a"), pairs.end());
    pairs.Get("a") = "1";
    EXPECT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs.Find("a")->second, "1");
}

TEST(WebToolsBinding, WritesAndReadsAFile)
{
    test::TempDir folder;
    const std::string path = (folder / "download.bin").string();
    cvwebtools::FileStream file;
    EXPECT_FALSE(file.Open(nullptr, cvwebtools::FileStream::kWrite));
    EXPECT_EQ(file.Tell(), -1);
    ASSERT_TRUE(file.Open(path.c_str(), cvwebtools::FileStream::kWrite));
    EXPECT_EQ(file.Write("abcdef", 6), 6);
    EXPECT_EQ(file.GetLength(), 6);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());

    ASSERT_TRUE(file.Open(path.c_str(), cvwebtools::FileStream::kRead));
    EXPECT_EQ(file.Seek(2, cvwebtools::FileStream::FromStart), 0);
    EXPECT_EQ(file.Seek(0, 7), -1);
    char bytes[8] = {};
    EXPECT_EQ(file.Read(bytes, 8), 4);
    EXPECT_STREQ(bytes, "cdef");
    EXPECT_EQ(std::filesystem::file_size(path), 6u);
}
