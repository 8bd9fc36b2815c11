/*
 * Converts alpha tags between UTF-8 text and five board words, each word four hex digits that hold
 * two character codes. The ASCII codec stores a byte as its own hex value. The Vertex codec looks
 * codes up in a comma-separated table, and decodes them through the display set, whose positions
 * start at code 30 hex. Encoding checks the text first, then upper-cases it and right-aligns it.
 */
#include "logic/AlphaTagCodec.h"

#include "logic/BoardImage.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace plmb204 {

const char* const kVertexCharacterSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ()+-=*/D?S:_";
const char* const kVertexEncodeTable =
    "54,00,00,00,00,00,00,00,55,56,5A,57,00,58,00,5B,30,31,32,33,34,35,36,37,38,39,5F,00,00,59,00,5D,00,3A,3B,3C,3D,"
    "3E,3F,40,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,50,51,52,53";

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastAscii = 0x7E;
constexpr unsigned char kLastVertexChar = 0x5A;  // "Z"
constexpr int kFirstVertexCode = 0x30;
// The display set's last character lies past the encoding table's "Z"; it is
// stored as its own code, so a tag read from a board goes back unchanged.
constexpr unsigned char kVertexUnderscore = '_';
const char* const kVertexUnderscoreCode = "60";

std::string Hex2(unsigned value)
{
    char text[3];
    // Only the low byte is printed, so the result is always two digits.
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

// Returns -1 at the first character that is not a hex digit. An empty string gives 0.
int HexValue(const std::string& digits)
{
    int value = 0;
    for (char c : digits) {
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return -1;
        }
        value = value * 16 + d;
    }
    return value;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool CanEncode(unsigned char c, TagCodec codec)
{
    // Text is upper-cased before this check, so lowercase letters never reach it and the Vertex
    // range can stop at "Z".
    if (codec == TagCodec::Vertex && c == kVertexUnderscore) {
        return true;
    }
    const unsigned char last = codec == TagCodec::Ascii ? kLastAscii : kLastVertexChar;
    return c >= kFirstPrintable && c <= last;
}

std::string EncodeChar(unsigned char c, TagCodec codec)
{
    if (codec == TagCodec::Ascii) {
        return Hex2(c);
    }
    if (c == kVertexUnderscore) {
        return kVertexUnderscoreCode;
    }
    // Entry n of the comma-separated table starts at 3 * (n - 1).
    const size_t entry = static_cast<size_t>(c - kFirstPrintable);
    // For "A" (41 hex) the entry is 21 hex, which is 33, so its two digits start at offset 99.
    return std::string(kVertexEncodeTable + 3 * entry, 2);
}

// The bytes of the character that starts at text[at]: a lead byte of a
// multi-byte character takes its continuation bytes along.
size_t CharacterBytes(const std::string& text, size_t at)
{
    size_t n = 1;
    // A stray continuation byte, with no lead byte before it, counts as one byte on its own.
    if (static_cast<unsigned char>(text[at]) >= 0xC0) {
        while (at + n < text.size() && IsContinuationByte(text[at + n])) {
            ++n;
        }
    }
    return n;
}

char DecodeChar(int code, TagCodec codec)
{
    if (codec == TagCodec::Ascii) {
        return code >= kFirstPrintable && code <= kLastAscii ? static_cast<char>(code) : ' ';
    }
    const int setSize = static_cast<int>(std::strlen(kVertexCharacterSet));
    const int position = code - kFirstVertexCode;
    // Codes outside the set decode as a blank. "_" is at position 48, so its code 60 hex decodes
    // back to it.
    return position >= 0 && position < setSize ? kVertexCharacterSet[position] : ' ';
}

}  // namespace

std::string TagToUpper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

size_t TagCharacterCount(const std::string& text)
{
    size_t count = 0;
    for (char c : text) {
        // Each byte that does not continue a multi-byte character starts a new one, so "CAFÉ" is
        // five bytes and four characters.
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

std::optional<std::string> UnencodableTagCharacter(const std::string& text, TagCodec codec)
{
    const std::string upper = TagToUpper(text);
    for (size_t at = 0; at < upper.size();) {
        const size_t n = CharacterBytes(upper, at);
        // A multi-byte character can never be encoded, and a single byte outside the codec's range
        // is refused as well.
        if (n > 1 || !CanEncode(static_cast<unsigned char>(upper[at]), codec)) {
            return upper.substr(at, n);
        }
        at += n;
    }
    return std::nullopt;
}

std::optional<TagWords> EncodeTag(const std::string& text, TagCodec codec)
{
    // This checks the byte length. It equals the character count here, because any multi-byte
    // character is refused anyway.
    if (text.size() > static_cast<size_t>(kTagLength) || UnencodableTagCharacter(text, codec)) {
        return std::nullopt;
    }
    // With the ASCII codec, "AB" becomes eight blanks followed by "AB", so words 0 to 3 are "2020"
    // and word 4 is "4142".
    const std::string padded = std::string(kTagLength - text.size(), ' ') + TagToUpper(text);
    TagWords words;
    for (size_t w = 0; w < words.size(); ++w) {
        words[w] = EncodeChar(static_cast<unsigned char>(padded[2 * w]), codec) +
                   EncodeChar(static_cast<unsigned char>(padded[2 * w + 1]), codec);
    }
    return words;
}

std::string DecodeTag(const TagWords& words, TagCodec codec)
{
    std::string text;
    for (const std::string& word : words) {
        const bool valid = IsBoardWord(word);
        text += valid ? DecodeChar(HexValue(word.substr(0, 2)), codec) : ' ';
        text += valid ? DecodeChar(HexValue(word.substr(2, 2)), codec) : ' ';
    }
    // Only an all-blank result is emptied. Other leading blanks stay, so the text encodes back to
    // the same words.
    return text == std::string(kTagLength, ' ') ? std::string() : text;
}

}  // namespace plmb204
