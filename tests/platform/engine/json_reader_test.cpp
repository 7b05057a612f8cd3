// The quick JSON reader gives exactly what nlohmann's parser gives: the same values
// (number kinds included) for every document, and the same errors.
#include "platform/engine/internal/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/reflect/json.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Passes the length along with the bytes, so the reader depends on no terminating zero.
json quick(const std::string& text) {
    return readJson(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Equal values and equal kinds all the way down (1 and 1.0 compare equal in nlohmann).
void expectSame(const json& a, const json& b, const std::string& where) {
    // The kinds are compared before the values, as the final == would accept an integer for a
    // float. An ASSERT in this function leaves only the current call, so the caller goes on with
    // the remaining members.
    ASSERT_EQ(a.type(), b.type()) << where;
    if (a.is_object()) {
        // Equal sizes, together with every key of a being present in b, mean that both objects
        // have the same keys.
        ASSERT_EQ(a.size(), b.size()) << where;
        for (auto it = a.begin(); it != a.end(); ++it) {
            ASSERT_TRUE(b.contains(it.key())) << where << "/" << it.key();
            expectSame(*it, b[it.key()], where + "/" + it.key());
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i)
            expectSame(a[i], b[i], where + "/" + std::to_string(i));
    } else {
        ASSERT_EQ(a, b) << where;
    }
}

// Runs both parsers on one text and compares the outcomes: two values must match in kind and
// content, two errors in their full message. If just one parser refuses the text the check fails,
// whichever it is.
void expectLikeNlohmann(const std::string& text) {
    json expected;
    std::string expectedError;
    try {
        expected = json::parse(text);
    } catch (const json::exception& e) {
        // An empty string stands for "accepted" from here on, so an error from the quick reader
        // alone is compared with "" and reported.
        expectedError = e.what();
    }
    try {
        const json got = quick(text);
        EXPECT_TRUE(expectedError.empty()) << text << " was refused by nlohmann: " << expectedError;
        expectSame(got, expected, text);
    } catch (const json::exception& e) {
        EXPECT_EQ(std::string(e.what()), expectedError) << text;
    }
}

TEST(JsonReader, ReadsEveryKindOfValueAsNlohmannDoes) {
    for (const char* text : {
             R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 1.5, "f": -0.25e3, "g": 1E2, "h": 2e-3})",
             R"([18446744073709551615, 18446744073709551616, -9223372036854775808,
                 -9223372036854775809, 1e400, 0.1, 123456789012345678901234567890])",
             R"({"s": "plain", "t": "esc \" \\ \/ \b \f \n \r \t"})",
             R"({"u": "\u00e9\ud83d\ude00", "v": "\u0041"})",
             R"({"dup": 1, "dup": "last wins"})",
             R"({"nested": {"list": [[], {}, [null, true, false]], "empty": ""}})",
             "  \n\t[ 1 , 2 ]\r\n ",
             "\xEF\xBB\xBF{\"bom\": 1}",
             "{\"utf8\": \"caf\xC3\xA9\"}",
         })
        expectLikeNlohmann(text);
}

TEST(JsonReader, ErrorsAreNlohmannsOwn) {
    // nlohmann's messages carry the line and column, so it is not enough to refuse these texts:
    // the error has to name the same place.
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "{\"a\": 1,}", "[01]", "[1.]", "[-]",
                             "[1e]", "tru", "nul", "[\"tab\there\"]", "{\"a\": 1} x", "[\"\\x\"]",
                             "\"unterminated", "{\"bad\": \"\xC3\"}", "[1 2]"})
        expectLikeNlohmann(text);
    // Nesting too deep for the quick reader is still read (or refused) as nlohmann does.
    expectLikeNlohmann(std::string(600, '[') + std::string(600, ']'));
}

// Random documents written by nlohmann itself, compact and indented.
json randomValue(std::mt19937& random, int depth) {
    // Kinds 6 and 7 are the containers. Below depth 4 they are no longer drawn, so the recursion
    // ends with plain values at depth 5 at the latest.
    std::uniform_int_distribution<int> kind(0, depth > 4 ? 5 : 7);
    switch (kind(random)) {
        case 0:
            return nullptr;
        case 1:
            return random() % 2 == 0;
        case 2:
            // Shifts the generator's 32-bit range to -2147483648 to 2147483647, so both signs
            // occur.
            return static_cast<int64_t>(random()) - 2147483648LL;
        case 3:
            // The shift takes values past 32 bits, up to nearly 2^52, and the type keeps them
            // unsigned.
            return static_cast<uint64_t>(random()) << 20;
        case 4:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        case 5: {
            std::string s;
            // Mostly printable, with the escapes that need no \u; now and then any
            // character (which nlohmann writes with \u).
            static const std::string kCommon = "ab Z09\"\\/\b\f\n\r\t{}[]:,";
            // Up to 11 characters, about one in 40 of them taken from codes 1 to 127. Staying
            // within ASCII keeps the string valid UTF-8, without which dump() would throw.
            for (int i = random() % 12; i > 0; --i)
                s += random() % 40 == 0 ? static_cast<char>(random() % 127 + 1)
                                        : kCommon[random() % kCommon.size()];
            return s;
        }
        case 6: {
            json a = json::array();
            for (int i = random() % 5; i > 0; --i) a.push_back(randomValue(random, depth + 1));
            return a;
        }
        default: {
            // With only eight possible keys a draw may repeat one and replace its value, so an
            // object can end up with fewer members than draws.
            json o = json::object();
            for (int i = random() % 5; i > 0; --i)
                o["k" + std::to_string(random() % 8)] = randomValue(random, depth + 1);
            return o;
        }
    }
}

TEST(JsonReader, RandomDocumentsAndTheGamesScenesReadTheSame) {
    // A fixed seed makes a failing document come back on the next run.
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        const json doc = randomValue(random, 0);
        // The compact form has no whitespace between tokens, while dump(1) adds line breaks and
        // indentation, so both ways of moving between tokens are used.
        expectLikeNlohmann(doc.dump());
        expectLikeNlohmann(doc.dump(1));
    }
    int scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(LUDO_CONTENT_ROOT_FOR_TESTS) + "/Assets/Scenes")) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps the bytes as they are on disk, line endings included, so the positions
        // in error messages stay comparable.
        std::ifstream in(entry.path(), std::ios::binary);
        expectLikeNlohmann(std::string(std::istreambuf_iterator<char>(in), {}));
        ++scenes;
    }
    // Guards against a folder with few or no scenes, for which the loop would compare next to
    // nothing and still pass.
    EXPECT_GT(scenes, 3);
}

}  // namespace
}  // namespace platform
