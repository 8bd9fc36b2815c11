#pragma once
#include "logic/BoardProduct.h"

#include <array>
#include <optional>
#include <string>

namespace plmb204 {

// A ten-character alpha tag held as five words, two character codes a word.
using TagWords = std::array<std::string, 5>;

constexpr int kTagLength = 10;
constexpr int kGroupTagCount = 16;
constexpr int kSpeedTagCount = 14;
constexpr int kGroupTagFirstWord = 99;
constexpr int kSpeedTagFirstWord = 180;

// The Vertex display set: codes 30 to 60 hex in order.
extern const char* const kVertexCharacterSet;
// Vertex codes of the characters blank (20 hex) to "Z" (5A hex), in ASCII order;
// "_", the set's last character, is stored as 60.
extern const char* const kVertexEncodeTable;

// Upper-cases a to z only; every other byte stays as it is.
std::string TagToUpper(std::string text);

// Tag texts come from the form's fields as UTF-8: a character outside ASCII
// is several bytes, and none of them is a character a board can store.

// The number of characters of text.
size_t TagCharacterCount(const std::string& text);

// The first character of text (after upper-casing) that the codec cannot
// store, whole (all its bytes), or nothing when every character can be
// stored. Tags longer than ten characters are refused separately.
std::optional<std::string> UnencodableTagCharacter(const std::string& text, TagCodec codec);

// Right-aligns the upper-cased text in ten blanks and encodes it; nothing when
// the text is longer than ten characters or holds a character the codec lacks.
std::optional<TagWords> EncodeTag(const std::string& text, TagCodec codec);

// Decodes five words. Codes the codec does not know, and words that are not
// four hex digits, decode as blanks. Ten blanks decode as the empty text.
std::string DecodeTag(const TagWords& words, TagCodec codec);

}  // namespace plmb204
