#include "platform/json/JsonValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

namespace ecto {
namespace {

constexpr const char* kDoc = R"({
  "i": 7, "f": 2.75, "negf": -2.75, "big": 3000000000, "small": -1e12, "huge": 1e300,
  "u": 18446744073709551615, "t": true, "no": false, "s": "text", "n": null,
  "arr": [1, 2.5, {"x": 4}],
  "obj": {"inner": {"deep": 9}}
})";

class JsonReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        JsonParseResult parsed = JsonValue::Parse(kDoc);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        root = parsed.value;
    }
    JsonValue root;
};

struct IntRead {
    const char* what;
    int (*read)(const JsonValue&);
    int expected;
};

TEST_F(JsonReadTest, IntegerReads) {
    const IntRead cases[] = {
        {"integer", [](const JsonValue& r) { return r["i"].AsInt(); }, 7},
        {"float truncates", [](const JsonValue& r) { return r["f"].AsInt(); }, 2},
        {"negative float truncates toward zero", [](const JsonValue& r) { return r["negf"].AsInt(); }, -2},
        {"above 32 bits clamps", [](const JsonValue& r) { return r["big"].AsInt(); }, INT_MAX},
        {"below 32 bits clamps", [](const JsonValue& r) { return r["small"].AsInt(); }, INT_MIN},
        {"huge float clamps", [](const JsonValue& r) { return r["huge"].AsInt(); }, INT_MAX},
        {"unsigned 64-bit clamps", [](const JsonValue& r) { return r["u"].AsInt(); }, INT_MAX},
        {"missing member", [](const JsonValue& r) { return r["nope"].AsInt(); }, 0},
        {"nested in array", [](const JsonValue& r) { return r["arr"][2]["x"].AsInt(); }, 4},
        {"nested in objects", [](const JsonValue& r) { return r["obj"]["inner"]["deep"].AsInt(); }, 9},
        {"chain through missing", [](const JsonValue& r) { return r["data"]["params"][0]["version"].AsInt(); }, 0},
        {"array past its end", [](const JsonValue& r) { return r["arr"][3].AsInt(); }, 0},
        {"count of array", [](const JsonValue& r) { return static_cast<int>(r["arr"].Count()); }, 3},
        {"count of missing", [](const JsonValue& r) { return static_cast<int>(r["nope"].Count()); }, 0},
    };
    for (const IntRead& c : cases) EXPECT_EQ(c.read(root), c.expected) << c.what;
    EXPECT_FALSE(root.Failed()) << root.Error();
}

TEST_F(JsonReadTest, FloatBoolAndStringReads) {
    EXPECT_FLOAT_EQ(root["f"].AsFloat(), 2.75f);
    EXPECT_FLOAT_EQ(root["i"].AsFloat(), 7.0f);
    EXPECT_FLOAT_EQ(root["arr"][1].AsFloat(), 2.5f);
    EXPECT_EQ(root["huge"].AsFloat(), FLT_MAX);
    EXPECT_DOUBLE_EQ(root["huge"].AsDouble(), 1e300);
    EXPECT_EQ(root["nope"].AsFloat(), 0.0f);

    EXPECT_TRUE(root["t"].AsBool());
    EXPECT_FALSE(root["no"].AsBool());
    EXPECT_FALSE(root["nope"].AsBool());

    EXPECT_EQ(root["s"].AsString(), "text");
    EXPECT_EQ(root["nope"].AsString(), "");
}

// Each wrong-kind read gives a neutral value and marks the document failed, without throwing:
// the browser build has no exceptions.
TEST(JsonValueTest, WrongKindIsAnErrorTheCallerChecks) {
    struct BadRead {
        const char* what;
        bool (*read)(const JsonValue&);  // true when the read gave its neutral value
        const char* error;
    };
    const BadRead cases[] = {
        {"string as int", [](const JsonValue& r) { return r["s"].AsInt() == 0; },
         "$.s is a string, read as an integer"},
        {"string as float", [](const JsonValue& r) { return r["s"].AsFloat() == 0; },
         "$.s is a string, read as a number"},
        {"bool as int", [](const JsonValue& r) { return r["t"].AsInt() == 0; }, "$.t is a boolean, read as an integer"},
        {"number as bool", [](const JsonValue& r) { return !r["i"].AsBool(); }, "$.i is a number, read as a boolean"},
        {"number as string", [](const JsonValue& r) { return r["i"].AsString().empty(); },
         "$.i is a number, read as a string"},
        {"array as int", [](const JsonValue& r) { return r["arr"].AsInt() == 0; },
         "$.arr is an array, read as an integer"},
        {"null as int", [](const JsonValue& r) { return r["n"].AsInt() == 0; }, "$.n is null, read as an integer"},
        {"null as bool", [](const JsonValue& r) { return !r["n"].AsBool(); }, "$.n is null, read as a boolean"},
        {"null counted", [](const JsonValue& r) { return r["n"].Count() == 0; }, "$.n is null, read as an array"},
        {"null indexed by name", [](const JsonValue& r) { return r["n"]["x"].IsMissing(); },
         "$.n is null, read as an object"},
        {"object indexed as array", [](const JsonValue& r) { return r["obj"][0].IsMissing(); },
         "$.obj is an object, read as an array"},
        {"object counted", [](const JsonValue& r) { return r["obj"].Count() == 0; },
         "$.obj is an object, read as an array"},
        {"array indexed by name", [](const JsonValue& r) { return r["arr"]["x"].IsMissing(); },
         "$.arr is an array, read as an object"},
        {"number indexed by name", [](const JsonValue& r) { return r["i"]["x"].IsMissing(); },
         "$.i is a number, read as an object"},
        {"Has on an array", [](const JsonValue& r) { return !r["arr"].Has("x"); },
         "$.arr is an array, read as an object"},
        {"Has on a string", [](const JsonValue& r) { return !r["s"].Has("x"); }, "$.s is a string, read as an object"},
        {"deep path", [](const JsonValue& r) { return r["arr"][2]["x"][0].IsMissing(); },
         "$.arr[2].x is a number, read as an array"},
    };
    for (const BadRead& c : cases) {
        JsonParseResult parsed = JsonValue::Parse(kDoc);  // a fresh document: the first error sticks
        ASSERT_TRUE(parsed.Ok());
        const JsonValue root = parsed.value;
        EXPECT_FALSE(root.Failed()) << c.what;
        EXPECT_TRUE(c.read(root)) << c.what;
        EXPECT_TRUE(root.Failed()) << c.what;
        EXPECT_TRUE(root["anything"]["below"].Failed()) << c.what << ": every handle of the document answers";
        EXPECT_EQ(root.Error(), c.error) << c.what;
        root["t"].AsInt();  // a later error does not replace the first
        EXPECT_EQ(root.Error(), c.error) << c.what;
    }
    EXPECT_FALSE(JsonValue().Failed());
}

TEST_F(JsonReadTest, PresenceAndKinds) {
    EXPECT_TRUE(root.Has("i"));
    EXPECT_TRUE(root.Has("n"));  // null is present
    EXPECT_FALSE(root.Has("nope"));
    EXPECT_FALSE(root["nope"].Has("x"));

    EXPECT_TRUE(root.IsObject());
    EXPECT_TRUE(root["arr"].IsArray());
    EXPECT_TRUE(root["i"].IsNumber() && root["i"].IsInteger());
    EXPECT_TRUE(root["f"].IsNumber() && !root["f"].IsInteger());
    EXPECT_TRUE(root["s"].IsString());
    EXPECT_TRUE(root["t"].IsBool());
    EXPECT_TRUE(root["n"].IsNull() && !root["n"].IsMissing());

    JsonValue missing = root["nope"];
    EXPECT_TRUE(missing.IsMissing());
    EXPECT_FALSE(missing.IsNull() || missing.IsBool() || missing.IsNumber() || missing.IsString() ||
                 missing.IsArray() || missing.IsObject());
    EXPECT_TRUE(JsonValue().IsMissing());

    EXPECT_EQ(root["obj"]["inner"].MemberNames(), std::vector<std::string>{"deep"});
    EXPECT_EQ(root["arr"][2].MemberNames(), std::vector<std::string>{"x"});
    EXPECT_FALSE(root.Failed()) << root.Error();
}

TEST(JsonValueTest, ValueKeepsItsDocumentAlive) {
    JsonValue inner;
    {
        JsonParseResult parsed = JsonValue::Parse(R"({"a": {"b": [10, 20]}})");
        ASSERT_TRUE(parsed.Ok());
        inner = parsed.value["a"]["b"];
    }
    ASSERT_EQ(inner.Count(), 2u);
    EXPECT_EQ(inner[1].AsInt(), 20);
}

TEST(JsonValueTest, RootMayBeAnArrayOrScalar) {
    JsonParseResult parsed = JsonValue::Parse(R"([{"version": 3}, 5])");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const JsonValue& root = parsed.value;
    EXPECT_TRUE(root.IsArray());
    EXPECT_EQ(root.Count(), 2u);
    EXPECT_EQ(root[0]["version"].AsInt(), 3);
    EXPECT_EQ(root[1].AsInt(), 5);
    EXPECT_FALSE(root.Failed());
    EXPECT_TRUE(root["version"].IsMissing());
    EXPECT_TRUE(root.Failed());

    JsonParseResult scalar = JsonValue::Parse(" -12.5 ");
    ASSERT_TRUE(scalar.Ok());
    EXPECT_EQ(scalar.value.AsInt(), -12);
}

TEST(JsonValueTest, MalformedTextIsAnErrorNotAThrow) {
    const char* cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "nul",
        "[1] x",
        "'a'",
        "{a: 1}",
        "\"\xff\"",  // invalid UTF-8 inside a string
        "[\"unterminated]",
    };
    for (const char* text : cases) {
        JsonParseResult parsed = JsonValue::Parse(text);
        EXPECT_FALSE(parsed.Ok()) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
        EXPECT_TRUE(parsed.value.IsMissing()) << text;
    }
}

std::string Nested(int depth, const char* open, const char* close, const char* core) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += core;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonValueTest, DepthLimitIs64) {
    JsonParseResult at = JsonValue::Parse(Nested(JsonValue::kMaxDepth, "[", "]", "7"));
    ASSERT_TRUE(at.Ok()) << at.error;
    JsonValue v = at.value;
    for (int i = 0; i < JsonValue::kMaxDepth; ++i) v = v[0];
    EXPECT_EQ(v.AsInt(), 7);

    for (auto [open, close] : {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
        JsonParseResult over = JsonValue::Parse(Nested(JsonValue::kMaxDepth + 1, open, close, "7"));
        EXPECT_FALSE(over.Ok()) << open;
        EXPECT_NE(over.error.find("64"), std::string::npos) << over.error;
    }
    // Far too deep and unbalanced: refused by the scan, never reaching the parser.
    EXPECT_FALSE(JsonValue::Parse(std::string(100000, '[')).Ok());
}

TEST(JsonValueTest, BracketsInsideStringsDoNotCount) {
    // Includes an escaped quote, which must not end the string early.
    std::string text = "[\"\\\"" + std::string(100, '[') + std::string(100, '{') + "\"]";
    JsonParseResult parsed = JsonValue::Parse(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.value[0].AsString().size(), 201u);

    std::string escapedBackslash = Nested(JsonValue::kMaxDepth, "[", "]", "\"\\\\\"");
    EXPECT_TRUE(JsonValue::Parse(escapedBackslash).Ok());  // "\\" closes its string
}

}  // namespace
}  // namespace ecto
