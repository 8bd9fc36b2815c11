#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Small readers of the layout entries' option and directive lines.
namespace layouttext {

// Calls fn with the inner text of every "(" ... ")" group of line, in order.
// Groups do not nest: a group ends at its first ")"; an unclosed group is
// dropped.
void ForEachGroup(std::string_view line, const std::function<void(std::string_view)>& fn);

// The decimal integer after the first "=" (0 when there is none or it is
// malformed).
int NumberAfterEquals(std::string_view text);
// The text after the first "=", or nothing when there is no "=".
std::optional<std::string_view> TextAfterEquals(std::string_view text);
// The decimal integer after the first blank, or nothing when there is no
// blank; a malformed number reads as 0.
std::optional<int> CountAfterBlank(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);

}  // namespace layouttext

// The three parts of a sheet link "[Style]Name,parameters".
struct cuiSheetLinkParts {
    std::string style;
    std::string name;
    std::string param;
    bool operator==(const cuiSheetLinkParts&) const = default;
};

// Everything before the first comma is the head, everything after it the
// parameters; within the head the text between the first "[" and the next
// "]" is the style and the rest, without the bracketed part, the name.
cuiSheetLinkParts SplitSheetLink(std::string_view link);
