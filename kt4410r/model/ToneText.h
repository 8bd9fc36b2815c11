#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts of continuous tones. A DTCS code is a 9-bit number written as three
// octal digits; its letter says inverted ("i") or normal ("N").

struct DtcsText {
    int code = 0;
    bool inverted = false;
};

// "%d%d%d" of the octal digits, then 'i' or 'N'.
std::string FormatDtcs(int code, bool inverted);
// Three octal digits and optionally 'I' or 'N' (upper case only); the text is
// trimmed first.
std::optional<DtcsText> ReadDtcs(std::string_view text);
// The row of the first item that starts with text; when several items do,
// only a text of two or more characters picks one. Items are trimmed.
std::optional<int> FindItemByPrefix(const std::vector<std::string>& items, std::string_view text);
// Comma-separated items over the lines of an entry.
std::vector<std::string> SplitItems(const std::vector<std::string>& lines);
