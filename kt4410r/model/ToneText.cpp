/*
 * Converts DTCS codes between a 9-bit number and three octal digits plus a letter. It also finds a
 * list item from a typed prefix and splits comma-separated entry lines into items. Typed and
 * listed texts are compared after TrimmedCopy strips them.
 */
#include "model/ToneText.h"

#include "model/NumberText.h"

std::string FormatDtcs(int code, bool inverted)
{
    std::string out;
    // Each digit takes three bits, highest first; for example code 83 (binary 001 010 011) gives
    // "123", then 'N' or 'i'.
    out += static_cast<char>('0' + ((code >> 6) & 7));
    out += static_cast<char>('0' + ((code >> 3) & 7));
    out += static_cast<char>('0' + (code & 7));
    out += inverted ? 'i' : 'N';
    return out;
}

std::optional<DtcsText> ReadDtcs(std::string_view typed)
{
    const std::string text = TrimmedCopy(typed);
    // A three-character text has no letter and keeps the default, not inverted.
    if (text.size() != 3 && text.size() != 4) {
        return std::nullopt;
    }
    DtcsText dtcs;
    for (size_t i = 0; i < 3; ++i) {
        if (text[i] < '0' || text[i] > '7') {
            return std::nullopt;
        }
        // Digits accumulate highest first: "123" builds 1, then 10, then 83.
        dtcs.code = dtcs.code * 8 + (text[i] - '0');
    }
    if (text.size() == 4) {
        if (text[3] != 'I' && text[3] != 'N') {
            return std::nullopt;
        }
        dtcs.inverted = text[3] == 'I';
    }
    return dtcs;
}

std::optional<int> FindItemByPrefix(const std::vector<std::string>& items, std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<int> first;
    int matches = 0;
    for (size_t row = 0; row < items.size(); ++row) {
        if (TrimmedCopy(items[row]).starts_with(text)) {
            // value_or keeps the row of the first match once one is set, while later matches only
            // raise the count.
            first = first.value_or(static_cast<int>(row));
            ++matches;
        }
    }
    // A single-character text picks only a unique match: "C" against "CH1" and "CH2" gives
    // nothing, while "CH" gives the row of "CH1".
    if (matches == 1 || (matches > 1 && text.size() > 1)) {
        return first;
    }
    return std::nullopt;
}

std::vector<std::string> SplitItems(const std::vector<std::string>& lines)
{
    std::vector<std::string> items;
    for (const auto& line : lines) {
        size_t start = 0;
        while (start <= line.size()) {
            const size_t comma = line.find(',', start);
            const size_t end = comma == std::string::npos ? line.size() : comma;
            const std::string item = TrimmedCopy(std::string_view(line).substr(start, end - start));
            // An empty piece is kept only when a comma ends it, so "a,,b" gives "a", "" and "b",
            // while an empty line or a trailing comma adds nothing.
            if (!item.empty() || comma != std::string::npos) {
                items.push_back(item);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    return items;
}
