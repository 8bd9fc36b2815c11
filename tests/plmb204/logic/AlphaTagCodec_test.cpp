/*
 * Tests the tag codec that turns up to ten characters into five words of four hex digits and back,
 * in ASCII or Vertex coding. EncodeTag upper-cases the text and right-aligns it, padding with the
 * blank code (20 in ASCII, 54 in Vertex). It refuses text that is too long or that holds a
 * character the coding lacks, and UnencodableTagCharacter names that character whole as UTF-8.
 * DecodeTag reads words back and shows codes it does not know as blanks, so round trips hold
 * except for marks stored as 00 and the two second letter codes.
 */
#include "logic/AlphaTagCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

using namespace plmb204;

namespace {

// Builds the five words of one tag in order; the last word holds the rightmost two characters, as
// "AB" giving 4142 there shows.
TagWords Words(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    return TagWords{a, b, c, d, e};
}

}  // namespace

TEST(AlphaTagCodec, VertexTablesHaveTheirSizesAndAgree)
{
    // The character set has one entry per Vertex code from 30 to 60 hex, which makes 49
    // characters.
    ASSERT_EQ(std::strlen(kVertexCharacterSet), 49u);
    const std::string table = kVertexEncodeTable;
    ASSERT_EQ(table.size(), 59u * 3 - 1);  // 59 two-digit entries and 58 commas
    // Every character with a non-zero code must decode back to itself.
    for (int c = 0x20; c <= 0x5A; ++c) {
        // Entries follow character order from space (20 hex), three characters apart; for "A" (41
        // hex) the entry starts at 3 × 33 = 99.
        const std::string code = table.substr(static_cast<size_t>(3 * (c - 0x20)), 2);
        // 00 marks a character with no Vertex code of its own, such as "." and ",", so there is
        // nothing to decode back.
        if (code == "00") continue;
        const int value = std::stoi(code, nullptr, 16);
        // The code indexes the character set from 30 hex: code 3A gives entry 10, which must be
        // "A".
        EXPECT_EQ(kVertexCharacterSet[value - 0x30], static_cast<char>(c)) << "character " << static_cast<char>(c);
    }
}

TEST(AlphaTagCodec, EncodesRightAlignedUpperCase)
{
    struct Case {
        const char* text;
        TagCodec codec;
        TagWords words;
    };
    // Ten characters fill five words and shorter text is padded on the left, so "fire dept" gets
    // one leading 20; in Vertex "." and "," are stored as 00 and "_" as 60.
    const Case cases[] = {
        {"", TagCodec::Ascii, Words("2020", "2020", "2020", "2020", "2020")},
        {"", TagCodec::Vertex, Words("5454", "5454", "5454", "5454", "5454")},
        {"AB", TagCodec::Ascii, Words("2020", "2020", "2020", "2020", "4142")},
        {"AB", TagCodec::Vertex, Words("5454", "5454", "5454", "5454", "3A3B")},
        {"ab", TagCodec::Ascii, Words("2020", "2020", "2020", "2020", "4142")},
        {"fire dept", TagCodec::Ascii, Words("2046", "4952", "4520", "4445", "5054")},
        {"0123456789", TagCodec::Vertex, Words("3031", "3233", "3435", "3637", "3839")},
        {"A.B,C", TagCodec::Vertex, Words("5454", "5454", "543A", "003B", "003C")},
        {"(+-=*/?:)", TagCodec::Vertex, Words("5455", "5758", "595A", "5B5D", "5F56")},
        {"{~}", TagCodec::Ascii, Words("2020", "2020", "2020", "207B", "7E7D")},
        {"A_B", TagCodec::Vertex, Words("5454", "5454", "5454", "543A", "603B")},
        {"_", TagCodec::Ascii, Words("2020", "2020", "2020", "2020", "205F")},
    };
    for (const Case& c : cases) {
        // EncodeTag returns an optional, and an empty one means the text was refused.
        const auto words = EncodeTag(c.text, c.codec);
        ASSERT_TRUE(words) << c.text;
        EXPECT_EQ(*words, c.words) << c.text;
    }
}

TEST(AlphaTagCodec, RefusesWhatTheBoardCannotShow)
{
    struct Case {
        std::string text;
        TagCodec codec;
    };
    // Each case breaks one rule: more than ten characters, a character Vertex lacks, a control
    // character, bytes outside ASCII, or DEL (7F).
    const Case cases[] = {
        {"ABCDEFGHIJK", TagCodec::Ascii},  // eleven characters
        {"A[B", TagCodec::Vertex},         // after "Z": no Vertex code
        {"A^B", TagCodec::Vertex},
        {"a~", TagCodec::Vertex},
        {"TAB\tX", TagCodec::Ascii},        // control character
        {"CAF\xC3\xA9", TagCodec::Ascii},   // not ASCII
        {"\x7F", TagCodec::Ascii},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(EncodeTag(c.text, c.codec)) << c.text;
    }
    // Gives the first character the coding lacks, or nullopt when the coding can show every
    // character.
    EXPECT_EQ(UnencodableTagCharacter("ok[", TagCodec::Vertex), "[");
    EXPECT_EQ(UnencodableTagCharacter("ok[", TagCodec::Ascii), std::nullopt);
}

// The fields give UTF-8: a character outside ASCII is named whole, never by
// its first byte, and counts as one character.
TEST(AlphaTagCodec, CharactersOutsideAsciiAreNamedWhole)
{
    struct Case {
        std::string text;
        std::string bad;
        size_t characters;
    };
    const Case cases[] = {
        {"h\xC3\xA9llo", "\xC3\xA9", 5},                    // e acute: two bytes
        {"\xE2\x82\xAC" "5", "\xE2\x82\xAC", 2},              // euro sign: three
        {"A\xF0\x9F\x93\xBB", "\xF0\x9F\x93\xBB", 2},         // radio emoji: four
        {"abcdefghi\xC3\xA9", "\xC3\xA9", 10},
    };
    for (const Case& c : cases) {
        for (TagCodec codec : {TagCodec::Ascii, TagCodec::Vertex}) {
            EXPECT_EQ(UnencodableTagCharacter(c.text, codec), c.bad) << c.text;
            EXPECT_FALSE(EncodeTag(c.text, codec)) << c.text;
        }
        // TagCharacterCount counts UTF-8 characters, not bytes, so the last case is ten characters
        // in eleven bytes: within the length limit, yet still refused for its last character.
        EXPECT_EQ(TagCharacterCount(c.text), c.characters) << c.text;
    }
}

TEST(AlphaTagCodec, UpperCasesOnlyLatinLetters)
{
    // Only a to z change; the neighbours "{", "`" and "@" and both bytes of e acute stay as they
    // are.
    EXPECT_EQ(TagToUpper("az{}`@\xC3\xA9"), "AZ{}`@\xC3\xA9");
}

TEST(AlphaTagCodec, DecodesAndTreatsUnknownCodesAsBlank)
{
    struct Case {
        TagWords words;
        TagCodec codec;
        const char* text;
    };
    // Five blank words decode to an empty string, while other text keeps its padding as spaces on
    // either side; in Vertex 5C and 5E show as "D" and "S", and 60 as "_".
    const Case cases[] = {
        {Words("2020", "2020", "2020", "2020", "2020"), TagCodec::Ascii, ""},
        {Words("5454", "5454", "5454", "5454", "5454"), TagCodec::Vertex, ""},
        {Words("2020", "2020", "2020", "2020", "4142"), TagCodec::Ascii, "        AB"},
        {Words("5454", "5454", "5454", "5454", "3A3B"), TagCodec::Vertex, "        AB"},
        {Words("5C5E", "6054", "5454", "5454", "5454"), TagCodec::Vertex, "DS_       "},
        // outside 30 to 60, the codes 00 that "." and "," store, and broken words
        {Words("003A", "612F", "FFFF", "3A", "zz3A"), TagCodec::Vertex, " A        "},
        {Words("0041", "7F1F", "4142", "FFFF", "4"), TagCodec::Ascii, " A  AB    "},
    };
    // Every word gives two characters whatever it holds: a code outside the set and a word that is
    // not four hex digits, like "3A" or "zz3A", each become blanks rather than stopping the
    // decode.
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeTag(c.words, c.codec), c.text);
    }
}

TEST(AlphaTagCodec, DecodedVertexLettersReEncodeAsTheirMainCodes)
{
    // 5C5E decodes to "DS"; encoding again gives the letters' main codes, 3D for "D" (entry 13)
    // and 4C for "S" (entry 28).
    const std::string text = DecodeTag(Words("5454", "5454", "5454", "5454", "5C5E"), TagCodec::Vertex);
    const auto words = EncodeTag(text, TagCodec::Vertex);
    ASSERT_TRUE(words);
    EXPECT_EQ((*words)[4], "3D4C");
}

TEST(AlphaTagCodec, EveryVertexCodeTheBoardShowsGoesBackUnchanged)
{
    // Codes 30 to 60 but the two second letters (5C "D", 5E "S"), which go
    // back as the letters' main codes.
    for (int code = 0x30; code <= 0x60; ++code) {
        if (code == 0x5C || code == 0x5E) continue;
        char word[8];
        // Both characters of the last word get the same code, for example 4141 for code 41.
        std::snprintf(word, sizeof word, "%02X%02X", code, code);
        const TagWords words = Words("5454", "5454", "5454", "5454", word);
        const auto again = EncodeTag(DecodeTag(words, TagCodec::Vertex), TagCodec::Vertex);
        ASSERT_TRUE(again) << word;
        EXPECT_EQ(*again, words) << word;
    }
}

TEST(AlphaTagCodec, EveryEncodableTextSurvivesTheRoundTrip)
{
    for (TagCodec codec : {TagCodec::Ascii, TagCodec::Vertex}) {
        // Vertex letters end at "Z" (5A), while ASCII goes on to "~" (7E).
        const int last = codec == TagCodec::Ascii ? 0x7E : 0x5A;
        for (int c = 0x21; c <= last; ++c) {
            // Nine Q's put the tested character tenth, so it always lands in the low byte of the
            // last word.
            const std::string text = std::string(9, 'Q') + static_cast<char>(c);
            const auto words = EncodeTag(text, codec);
            ASSERT_TRUE(words);
            if ((*words)[4].substr(2) == "00") continue;  // marks the Vertex set lacks are stored as 00
            // Lower-case input comes back upper-cased, so the expected text goes through
            // TagToUpper.
            EXPECT_EQ(DecodeTag(*words, codec), TagToUpper(text)) << c;
        }
    }
}
