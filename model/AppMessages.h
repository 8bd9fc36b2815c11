#pragma once
#include <string>
#include <string_view>

class cmcTextSource;

// The program's ordinary message boxes, captioned with the program title and
// showing an overlay entry whole (its lines up to the next key line).
namespace AppMessages {

std::string WholeEntry(cmcTextSource& texts, std::string_view key);
// A warning box with OK and Cancel; true for OK.
bool Confirm(cmcTextSource& texts, std::string_view key);
// An error box with OK.
void Error(cmcTextSource& texts, std::string_view key);

}  // namespace AppMessages
