/*
 * Parses small pieces of layout text: parenthesised groups, a number or text after "=", a count
 * after the first blank, prefixes, and sheet links split into style, name and parameters. The
 * string_view results come from substr of the caller's text, so the view returned by
 * TextAfterEquals must not outlive that text. Every number goes through ReadInt, which turns an
 * overflowing LeadingInteger result into 0.
 */
#include "ui/LayoutText.h"

#include "core/StringHelpers.h"

namespace layouttext {

void ForEachGroup(std::string_view line, const std::function<void(std::string_view)>& fn)
{
    size_t pos = 0;
    while (true) {
        // The search restarts after the previous ")", so "(a)(b)" gives "a" and then "b"; nesting
        // is not tracked, so "(a(b)" gives "a(b".
        const size_t open = line.find('(', pos);
        if (open == std::string_view::npos) {
            return;
        }
        const size_t close = line.find(')', open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        fn(line.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
}

namespace {

// A malformed number (past the int range) reads as 0.
int ReadInt(std::string_view text)
{
    bool overflow = false;
    // The overflow flag is how an out-of-range number is told apart from a real value.
    const int value = LeadingInteger(text, &overflow);
    return overflow ? 0 : value;
}

}  // namespace

int NumberAfterEquals(std::string_view text)
{
    const size_t eq = text.find('=');
    return eq == std::string_view::npos ? 0 : ReadInt(text.substr(eq + 1));
}

std::optional<std::string_view> TextAfterEquals(std::string_view text)
{
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return text.substr(eq + 1);
}

std::optional<int> CountAfterBlank(std::string_view text)
{
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    return ReadInt(text.substr(blank + 1));
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a prefix longer than text compares against the
    // shorter text and gives false.
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace layouttext

cuiSheetLinkParts SplitSheetLink(std::string_view link)
{
    cuiSheetLinkParts parts;
    const size_t comma = link.find(',');
    // With no comma, substr(0, npos) takes the whole link as the head and param stays empty.
    std::string_view head = link.substr(0, comma);
    if (comma != std::string_view::npos) {
        parts.param = std::string(link.substr(comma + 1));
    }
    // Example: "[Red]Val,3" gives style "Red", name "Val" and param "3"; a "[" with no later "]"
    // leaves the whole head as the name.
    const size_t open = head.find('[');
    const size_t close = open == std::string_view::npos ? std::string_view::npos : head.find(']', open + 1);
    if (close == std::string_view::npos) {
        parts.name = std::string(head);
        return parts;
    }
    parts.style = std::string(head.substr(open + 1, close - open - 1));
    parts.name = std::string(head.substr(0, open)) + std::string(head.substr(close + 1));
    return parts;
}
