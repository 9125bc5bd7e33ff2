/*
 * Checks two text codecs, one that writes text as hexadecimal UTF-16 code units and one that
 * passes it through. Single strings go to a separate result, while lists are also rewritten in
 * place as they are converted. A failed decode is judged by its return value, the emptied output
 * and, for single strings, the one warning in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/NoneEncryption.h"

namespace {

using cubeshot::BinaryEncryption;

TEST(BinaryEncryptionTest, EncodesUtf16LittleEndianAsUppercaseHex) {
    BinaryEncryption encryption;
    EXPECT_EQ(encryption.Encode(std::string("abc")), "610062006300");
    EXPECT_EQ(encryption.Encode(std::string("")), "");
    // U+00E9 is one code unit, U+1F600 two (a surrogate pair): 4 characters per code unit.
    EXPECT_EQ(encryption.Encode(std::string("\xC3\xA9")), "E900");
    // U+1F600 splits into D83D and DE00; each unit is written low byte first, giving 3D D8 00 DE.
    EXPECT_EQ(encryption.Encode(std::string("\xF0\x9F\x98\x80")), "3DD800DE");
}

TEST(BinaryEncryptionTest, DecodesEitherCaseBackToTheSameText) {
    BinaryEncryption encryption;
    const std::string text = "{\"k\":\"\xC3\xA9\xF0\x9F\x98\x80\"}";
    std::string decoded;
    ASSERT_TRUE(encryption.Decode(encryption.Encode(text), decoded));
    EXPECT_EQ(decoded, text);
    ASSERT_TRUE(encryption.Decode(std::string("3dd800de61006200"), decoded));
    // The literal is split because \x80 would otherwise take the letters a and b as further hex
    // digits.
    EXPECT_EQ(decoded,
              "\xF0\x9F\x98\x80"
              "ab");
}

TEST(BinaryEncryptionTest, InvalidUtf8IsEncodedAsReplacementCharacters) {
    BinaryEncryption encryption;
    // The byte FF cannot occur in UTF-8, so it becomes U+FFFD, written low byte first as FDFF.
    EXPECT_EQ(encryption.Encode(std::string("a\xFF")), "6100FDFF");
}

TEST(BinaryEncryptionTest, MalformedInputFailsWithALoggedErrorAndEmptyOutput) {
    // Positions count characters of the hex text. For 00D86100 the reported position 4 is that of
    // the unit after D800, where a low surrogate had to follow. The inputs with a blank or a minus
    // sign have an acceptable length, so they reach the digit check, which must not accept what a
    // lenient number parser would.
    const struct {
        const char* input;
        const char* error;
    } cases[] = {
        {"610", "its length 3 is odd"},
        {"6100620", "its length 7 is odd"},
        {"610062", "not whole UTF-16 code units: 3 bytes"},
        {"61006G00", "\"6G\" at position 4 is not two hexadecimal digits"},
        {"6100 200", "\" 2\" at position 4 is not two hexadecimal digits"},
        {"00D8", "ends in an unpaired high surrogate"},
        {"00DC6100", "unpaired low surrogate at position 0"},
        {"00D86100", "unpaired high surrogate at position 4"},
        {"-1-1", "not two hexadecimal digits"},
    };
    BinaryEncryption encryption;
    for (const auto& c : cases) {
        engine::LogCapture log;
        std::string output = "untouched";
        EXPECT_FALSE(encryption.Decode(std::string(c.input), output)) << c.input;
        EXPECT_EQ(output, "");
        const auto warnings = log.Messages(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.input;
        EXPECT_NE(warnings[0].find(c.error), std::string::npos) << c.input << " -> " << warnings[0];
        EXPECT_NE(warnings[0].find("cubeshot::BinaryEncryption.Decode"), std::string::npos);
    }
}

TEST(BinaryEncryptionTest, ListDecodeStopsAtTheFirstFailure) {
    BinaryEncryption encryption;
    engine::LogCapture log;
    std::vector<std::string> lines{"6100", "zz", "6200"};
    std::vector<std::string> output{"x"};
    EXPECT_FALSE(encryption.Decode(lines, output));
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(lines[0], "a");  // earlier elements stay decoded
    EXPECT_EQ(lines[2], "6200");

    std::vector<std::string> good{"6100", "6200"};
    encryption.Encode(encryption.Encode(good));  // in place, twice
    ASSERT_TRUE(encryption.Decode(good, output));
    // The first pass undid one encoding inside the list itself, so this one starts from singly
    // encoded text and reaches the original.
    ASSERT_TRUE(encryption.Decode(good, output));
    EXPECT_EQ(output, (std::vector<std::string>{"6100", "6200"}));
}

TEST(NoneEncryptionTest, LeavesTextAsItIs) {
    cubeshot::NoneEncryption encryption;
    std::string output;
    EXPECT_EQ(encryption.Encode(std::string("zz")), "zz");
    EXPECT_TRUE(encryption.Decode(std::string("zz"), output));
    EXPECT_EQ(output, "zz");
}

}  // namespace
