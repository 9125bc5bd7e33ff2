/*
 * Checks the JSON form of records that list their members in `Fields`. Sample gathers the
 * supported kinds of value, and tests write it, read it back, or read hand-written text and
 * compare the status message. Inner counts its serialization hooks, so a test can tell from one
 * number which hooks ran. Later tests cover float limits, large input, malformed text, nesting
 * depth and the options for unknown members and asset references.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

#include "engine/content/RecordJson.h"

namespace {

enum class Shade : std::int32_t { Light = 0, Dark = 1 };

struct Inner {
    int count = 7;
    std::vector<std::string> tags;
    // Writing adds 10 and reading adds 1, so 11 means one of each. It is left out of `Fields`,
    // which keeps the count from travelling through the text.
    int hooks = 0;  // not stored
    void Fields(engine::FieldVisitor& v) {
        v.Field("count", count);
        v.Field("tags", tags);
    }
    void OnBeforeSerialize() { hooks += 10; }
    void OnAfterDeserialize() { hooks += 1; }
};

struct Sample {
    bool flag = true;
    std::int32_t number = -5;
    std::uint8_t small = 200;
    Shade shade = Shade::Dark;
    float ratio = 0.1f;
    double precise = 0.1;
    // Holds a quote, a backslash and a newline, which must be escaped, and a two-byte UTF-8
    // character, which must pass through as it is.
    std::string text = "a\"b\\c\n\xC3\xA9";
    engine::Vector3 position{1.5f, -2.0f, 0.0f};
    // The constructor's first argument is written last: these values appear as [0,0,0,1] in the
    // expected text.
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint{1.0f, 0.5f, 0.25f, 1.0f};
    Inner inner;
    std::vector<Inner> inners;
    // Null by default. Reading creates the record even when the text does not mention it.
    std::shared_ptr<Inner> shared;
    std::vector<bool> bits{true, false};
    int notStored = 3;

    void Fields(engine::FieldVisitor& v) {
        v.Field("flag", flag);
        v.Field("number", number);
        v.Field("small", small);
        v.Field("shade", shade);
        v.Field("ratio", ratio);
        v.Field("precise", precise);
        v.Field("text", text);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("tint", tint);
        v.Field("inner", inner);
        v.Field("inners", inners);
        v.Field("shared", shared);
        v.Field("bits", bits);
    }
};

// Floats use the shortest text that reads back to the same value, so 0.1f is 0.1 and -2.0f is -2.
// The enumeration is stored as its number, and `notStored` and `hooks` do not appear.
constexpr const char* kSampleText =
    "{\"flag\":true,\"number\":-5,\"small\":200,\"shade\":1,\"ratio\":0.1,\"precise\":0.1,"
    "\"text\":\"a\\\"b\\\\c\\n\xC3\xA9\",\"position\":[1.5,-2,0],\"rotation\":[0,0,0,1],"
    "\"tint\":[1,0.5,0.25,1],\"inner\":{\"count\":7,\"tags\":[]},\"inners\":[],"
    "\"shared\":{\"count\":7,\"tags\":[]},\"bits\":[true,false]}";

TEST(RecordJsonTest, WritesCompactTextInDeclarationOrderWithShortestFloats) {
    Sample sample;
    sample.shared = std::make_shared<Inner>();
    const auto written = engine::WriteRecordJson(sample);
    EXPECT_EQ(written.text, kSampleText);
    EXPECT_TRUE(written.warnings.empty());
    // The before-write hook runs once, on the caller's own record and not on a copy.
    EXPECT_EQ(sample.inner.hooks, 10);
}

TEST(RecordJsonTest, ReadsBackEveryFieldAndKeepsDefaultsOfAbsentOnes) {
    Sample source;
    source.flag = false;
    source.number = 123456;
    source.ratio = 3.14159274f;
    source.precise = 1e-300;
    source.inner.count = 9;
    source.inner.tags = {"x", "y"};
    source.inners.resize(2);
    source.inners[1].count = -1;
    source.bits = {false, false, true};
    source.rotation = engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
    const auto text = engine::WriteRecordJson(source).text;

    Sample read;
    // Set to a value other than the default of 3, to show that reading leaves members outside
    // `Fields` alone.
    read.notStored = 99;
    ASSERT_TRUE(engine::ReadRecordJson(text, read).IsOk());
    // `source.shared` is never set while `read.shared` exists, so equal texts also show that a
    // null record is written with default values. This call writes `read` once, which adds the 10
    // counted in the hook check below.
    EXPECT_EQ(engine::WriteRecordJson(read).text, engine::WriteRecordJson(source).text);
    EXPECT_EQ(read.ratio, source.ratio);
    EXPECT_EQ(read.precise, source.precise);
    EXPECT_EQ(read.notStored, 99);
    EXPECT_EQ(read.inner.hooks, 1 + 10);  // filled, then written once above
    ASSERT_TRUE(read.shared);             // a record held by reference exists after reading

    // By default an unknown member is skipped along with its nested value, and absent members keep
    // what the record already had.
    Sample partial;
    ASSERT_TRUE(engine::ReadRecordJson(R"({"number": 4, "unknown": {"deep": [1]}})", partial).IsOk());
    EXPECT_EQ(partial.number, 4);
    EXPECT_EQ(partial.inner.count, 7);
    ASSERT_TRUE(partial.shared);
    EXPECT_EQ(partial.shared->count, 7);
}

TEST(RecordJsonTest, AcceptsEulerRotationsAndHexColours) {
    Sample sample;
    ASSERT_TRUE(
        engine::ReadRecordJson(R"({"rotation": {"euler": [0, 90, 0]}, "tint": "#FF000080"})", sample).IsOk());
    // A turn of 90 degrees about y gives y = sin(45°), about 0.7071. In the colour, the last two
    // hex digits are alpha: 80 is 128, or about 0.502 of 255.
    EXPECT_NEAR(sample.rotation.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(sample.tint.r, 1.0f);
    EXPECT_NEAR(sample.tint.a, 128.0f / 255.0f, 1e-6f);
}

TEST(RecordJsonTest, NonFiniteFloatsAreWrittenAsZeroWithAWarning) {
    Sample sample;
    sample.ratio = std::numeric_limits<float>::quiet_NaN();
    const auto written = engine::WriteRecordJson(sample);
    // JSON has no notation for NaN, so 0 keeps the text readable. The warning gives the member's
    // path so that the loss can be traced.
    EXPECT_NE(written.text.find("\"ratio\":0,"), std::string::npos);
    ASSERT_EQ(written.warnings.size(), 1u);
    EXPECT_NE(written.warnings[0].find("$.ratio"), std::string::npos);
}

TEST(RecordJsonTest, EveryNumberThatConvertsToAFiniteFloatIsRead) {
    // What counts is the value after rounding to float. 1e-45 is nearer to the smallest denormal,
    // about 1.4e-45, than to zero, while 1e-50 underflows to 0 and is still accepted.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"3.4028235e+38", FLT_MAX},  // how the largest float is written
        {"-3.4028235e+38", -FLT_MAX},
        {"3.402823567797336e38", FLT_MAX},  // just below the half-way point
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"1e-50", 0.0f},
    };
    for (const auto& c : cases) {
        Sample sample;
        // Places each number both in a plain float and in a vector's y, since both kinds of field
        // must apply the same range rule.
        const std::string text = std::string("{\"ratio\":") + c.text + ",\"position\":[0," + c.text + ",1]}";
        const auto status = engine::ReadRecordJson(text, sample);
        ASSERT_TRUE(status.IsOk()) << c.text << " -> " << status.Error();
        EXPECT_EQ(sample.ratio, c.expected) << c.text;
        EXPECT_EQ(sample.position.y, c.expected) << c.text;
    }
    Sample written;
    written.ratio = -FLT_MAX;
    written.position = engine::Vector3(FLT_MAX, std::numeric_limits<float>::denorm_min(), FLT_MAX);
    Sample read;
    ASSERT_TRUE(engine::ReadRecordJson(engine::WriteRecordJson(written).text, read).IsOk());
    EXPECT_EQ(read.ratio, -FLT_MAX);
    EXPECT_EQ(read.position, written.position);
}

TEST(RecordJsonTest, WideObjectsAndLongListsReadWithEveryMemberInOrder) {
    // Member names are checked in a hash set and members appended as read: nothing rescans.
    std::string text = "{\"inners\":[";
    for (int i = 0; i < 3000; ++i) text += (i ? ",{\"count\":" : "{\"count\":") + std::to_string(i) + "}";
    text += "],\"inner\":{\"count\":2";
    // With `count` this makes 3001 distinct members. The repeated "m17" comes after them all, so
    // finding it requires remembering names from the start of the object.
    for (int i = 0; i < 3000; ++i) text += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
    text += ",\"m17\":0}}";
    Sample sample;
    const auto duplicate = engine::ReadRecordJson(text, sample);
    ASSERT_FALSE(duplicate.IsOk());
    EXPECT_EQ(duplicate.Error(), "$.inner: duplicate member \"m17\"");
    // Searching from the end hits the repeated name and not the first one. The quotes are part of
    // the five characters replaced, so "m170" cannot match.
    text.replace(text.rfind("\"m17\""), 5, "\"end\"");
    ASSERT_TRUE(engine::ReadRecordJson(text, sample).IsOk());
    ASSERT_EQ(sample.inners.size(), 3000u);
    EXPECT_EQ(sample.inners[2999].count, 2999);
    EXPECT_EQ(sample.inner.count, 2);
}

struct BadCase {
    // A `std::string` carries its own length, which lets the last case hold a NUL character by
    // means of the `s` suffix.
    std::string text;
    const char* error;  // expected start or part of the message
};

TEST(RecordJsonTest, MalformedTextGivesOneMessageWithPathAndExpectation) {
    using namespace std::string_literals;
    // Several cases sit just past a limit, such as 2147483648 for a 32-bit integer. 1e39 fits a
    // double but not a float, so the field rejects it with its path; 1e400 exceeds even a double
    // and is reported as a number overflow instead.
    const BadCase cases[] = {
        {"", "syntax error"},
        {"{\"flag\":tru}", "syntax error"},
        {"[1,2]", "$: expected an object"},
        {"{\"flag\":1}", "$.flag: expected true or false, got the number 1"},
        {"{\"number\":\"5\"}",
         "$.number: expected a whole number from -2147483648 to 2147483647, got the string \"5\""},
        {"{\"number\":2147483648}", "$.number: expected a whole number from -2147483648 to 2147483647"},
        {"{\"number\":1.5}", "$.number: expected a whole number"},
        {"{\"number\":99999999999999999999999}", "$.number: expected a whole number"},
        {"{\"small\":-1}", "$.small: expected a whole number from 0 to 255"},
        {"{\"shade\":3000000000}", "$.shade: expected an enumeration value"},
        {"{\"ratio\":1e39}", "$.ratio: expected a number within the range of a float"},
        // Half a step above the largest float: rounds to infinity.
        {"{\"ratio\":3.4028235677973366e38}", "$.ratio: expected a number within the range of a float"},
        {"{\"position\":[0,-3.5e38,0]}", "$.position: expected a vector [x, y, z]"},
        {"{\"ratio\":1e400}", "number overflow"},
        {"{\"text\":null}", "$.text: expected a string, got null"},
        {"{\"position\":[1,2]}", "$.position: expected a vector [x, y, z]"},
        {"{\"rotation\":[0,0,0,0]}", "$.rotation: expected a rotation"},
        {"{\"tint\":\"#12\"}", "$.tint: expected a colour"},
        {"{\"inner\":{\"tags\":[\"a\",2]}}", "$.inner.tags[1]: expected a string, got the number 2"},
        {"{\"inners\":[{},{\"count\":false}]}", "$.inners[1].count: expected a whole number"},
        {"{\"inners\":{}}", "$.inners: expected an array, got an object"},
        {"{\"flag\":true,\"flag\":false}", "$: duplicate member \"flag\""},
        {"{\"inners\":[{\"count\":1,\"count\":2}]}", "$.inners[0]: duplicate member \"count\""},
        {"{\"flag\":true}\0"s, "NUL character"},
    };
    for (const auto& c : cases) {
        Sample sample;
        const auto status = engine::ReadRecordJson(c.text, sample);
        ASSERT_FALSE(status.IsOk()) << c.text;
        EXPECT_NE(status.Error().find(c.error), std::string::npos) << c.text << " -> " << status.Error();
    }
}

TEST(RecordJsonTest, DeepNestingIsRefusedBeforeParsing) {
    Sample sample;
    // The brackets balance, so syntax is not the objection. The depth is 100001 with the outer
    // object, against a limit of 64.
    const std::string deep = "{\"inner\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const auto status = engine::ReadRecordJson(deep, sample);
    ASSERT_FALSE(status.IsOk());
    EXPECT_NE(status.Error().find("nesting deeper than 64"), std::string::npos) << status.Error();
}

TEST(RecordJsonTest, ContentModeReportsUnknownMembersWithTheKnownOnes) {
    Inner inner;
    engine::RecordJsonReadOptions strict;
    // Off by default, as the skipped "unknown" member in the earlier test shows. When on, the
    // message lists the known names in `Fields` order, which helps to spot a misspelling like this
    // one.
    strict.rejectUnknownMembers = true;
    const auto status = engine::ReadRecordJson(R"({"count": 1, "cuont": 2})", inner, strict);
    ASSERT_FALSE(status.IsOk());
    EXPECT_EQ(status.Error(), "$.cuont: unknown member; (anonymous namespace)::Inner has: count, tags");
}

TEST(RecordJsonTest, ReferencesNeedAResolver) {
    struct WithAsset {
        std::shared_ptr<engine::Asset> asset;
        void Fields(engine::FieldVisitor& v) { v.Field("asset", asset); }
    } record;
    // No resolver is passed, so a path cannot be turned into an asset and has to fail instead of
    // leaving the field null unnoticed. An explicit null needs no lookup and is accepted below.
    const auto status = engine::ReadRecordJson(R"({"asset": "Some/Path"})", record);
    ASSERT_FALSE(status.IsOk());
    EXPECT_EQ(status.Error(), "$.asset: expected null: asset references cannot be resolved here");
    EXPECT_TRUE(engine::ReadRecordJson(R"({"asset": null})", record).IsOk());
}

}  // namespace
