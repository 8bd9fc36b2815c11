#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "model/CellRequests.h"

#include <cstdint>

// The state of a menu item or tool button as the cell dispatcher answers it in
// the cell's state bits 2 to 5.
struct cuiCellState {
    static constexpr uint8_t kStateBits = cmcCellObj::kChecked | cmcCellObj::kHidden | cmcCellObj::kDisabled |
                                          cmcCellObj::kCaptionReplaced;

    bool checked = false;
    bool hidden = false;
    bool disabled = false;
    bool captionSet = false;

    static cuiCellState FromFlags(uint8_t stateFlags);
    bool operator==(const cuiCellState&) const = default;
};

// Asks the dispatcher for the state of cell: the capsule (whose owner and
// parent the caller set) gets the cell and command 0 and goes to handle. The
// dispatcher only sets bits, so the cell's state bits are first put back to
// baseBits (0 for menus; a tool button keeps what its mark-up set).
cuiCellState AskCellState(cmcCellCapsule& capsule, cmcCellObj& cell, uint8_t baseBits, const CellHandler& handle);

// What a tool-bar body line makes, by its cell's caption.
enum class cuiToolItemKind {
    Button,
    Separator,  // "-": a gap 8 pixels wide
    LineBreak,  // "/": the buttons after it start a new row
};
cuiToolItemKind ToolItemKindOf(const cmcCellObj& cell);
