#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"

#include <string>
#include <string_view>

// Small pieces every converter shares: what the request is, and how it
// answers with an in-place editor or an opened window.
namespace ConvKeys {

constexpr int kEnter = 13;
constexpr int kBlank = 32;
constexpr int kBackspace = 8;

inline bool IsTyped(const cmcCellCapsule& c)
{
    return c.mode == cmcCellCapsule::kTyped;
}
inline bool IsChoice(const cmcCellCapsule& c)
{
    return c.mode == cmcCellCapsule::kListChoice;
}
// A key pressed on the cell (not a typed text, not a list choice); a double
// click counts as Enter.
inline int Key(const cmcCellCapsule& c)
{
    if (c.mode != cmcCellCapsule::kDisplay) {
        return 0;
    }
    return c.command == cmcCellCapsule::kDoubleClick ? kEnter : c.command;
}
inline bool IsDigit(int k)
{
    return k >= '0' && k <= '9';
}
// The keys that start a typed number in its cell's editor: a digit, or the
// minus sign, which goes into the editor like a digit, so that a cell whose
// values are never negative refuses the number there rather than take the
// digits after the sign.
inline bool OpensNumberEditor(int k)
{
    return IsDigit(k) || k == '-';
}
inline bool IsHexDigit(int k)
{
    return IsDigit(k) || (k >= 'a' && k <= 'f') || (k >= 'A' && k <= 'F');
}
inline bool IsPrintableKey(int k)
{
    return k >= 0x20 && k <= 0x7E;
}
// The chosen cell of a list choice, when the choice came from dropDownCell.
inline const cmcCellObj* ChosenIn(const cmcCellCapsule& c, int dropDownCell)
{
    if (!IsChoice(c) || c.parent == nullptr || c.parent->cell == nullptr) {
        return nullptr;
    }
    return c.parent->cell->cellId == dropDownCell ? c.parent->cell : nullptr;
}

// In-place editing starts with text, the caret at its end.
inline void StartEditing(cmcCellCapsule& c, std::string text)
{
    c.output = std::move(text);
    c.selectionStart = static_cast<int>(c.output.size());
    c.selectionLength = 0;
    c.resultCode = cmcCellCapsule::kOpenEditor;
}
// The same with the caret just after the text's first ".".
inline void StartEditingAfterPoint(cmcCellCapsule& c, std::string text)
{
    const size_t point = text.find('.');
    StartEditing(c, std::move(text));
    if (point != std::string::npos) {
        c.selectionStart = static_cast<int>(point + 1);
    }
}
inline void StartEditingWithKey(cmcCellCapsule& c, int key)
{
    StartEditing(c, std::string(1, static_cast<char>(key)));
}
inline bool Editing(const cmcCellCapsule& c)
{
    return c.resultCode != cmcCellCapsule::kNothingFurther;
}

}  // namespace ConvKeys
