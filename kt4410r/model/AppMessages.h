#pragma once
#include <string>
#include <string_view>

struct ConvEnv;

// Texts and boxes of the record commands beside the converters' ConfirmBox:
// an overlay entry as one text, and the error box.
namespace AppMessages {

// The entry's lines up to its end, joined by "\n".
std::string EntryText(const ConvEnv& env, std::string_view key);
// An error box with OK, captioned with the program title.
void ErrorBox(const ConvEnv& env, std::string_view key);

}  // namespace AppMessages
