/*
 * Converts a cell's state bits into flags, asks the dispatcher to set them, and classifies
 * tool-bar lines by caption.
 */
#include "ui/cuiCellState.h"

cuiCellState cuiCellState::FromFlags(uint8_t stateFlags)
{
    cuiCellState s;
    s.checked = (stateFlags & cmcCellObj::kChecked) != 0;
    s.hidden = (stateFlags & cmcCellObj::kHidden) != 0;
    s.disabled = (stateFlags & cmcCellObj::kDisabled) != 0;
    s.captionSet = (stateFlags & cmcCellObj::kCaptionReplaced) != 0;
    return s;
}

cuiCellState AskCellState(cmcCellCapsule& capsule, cmcCellObj& cell, uint8_t baseBits, const CellHandler& handle)
{
    // Only the four state bits are replaced by baseBits and the other bits of stateFlags keep
    // their value, so a "checked" left over from an earlier answer does not stick.
    cell.stateFlags = static_cast<uint8_t>((cell.stateFlags & ~cuiCellState::kStateBits) |
                                           (baseBits & cuiCellState::kStateBits));
    capsule.cell = &cell;
    capsule.command = cmcCellCapsule::kRender;
    if (handle) {
        handle(capsule);
    }
    // The bits are read back after the handler has run; with a null handler the result reflects
    // only baseBits.
    return cuiCellState::FromFlags(cell.stateFlags);
}

cuiToolItemKind ToolItemKindOf(const cmcCellObj& cell)
{
    if (cell.Caption() == "-") {
        return cuiToolItemKind::Separator;
    }
    if (cell.Caption() == "/") {
        return cuiToolItemKind::LineBreak;
    }
    return cuiToolItemKind::Button;
}
