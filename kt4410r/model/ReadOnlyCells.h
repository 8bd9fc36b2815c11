#pragma once

class cmcEeprom;
class indCellRequest;

// Cells that take no input while a condition holds, because the save or the
// clone write replaces their bytes: with the model's default image, or with
// the value of the cell they follow. Offered as editable, such a cell would
// show the user's value and hand the file and the radio another one.
//
// The dispatcher asks ReadOnlyReason on every request of a sheet cell. A cell
// with a reason is marked cmcCellObj::kDisabled (the sheet hatches it),
// still renders, answers help and copy, and refuses every other request with
// the reason in the status line. A cell that has rules but no reason now gets
// kDisabled cleared, so the state follows the image.
//
// To lock further cells, add a rule to the table in ReadOnlyCells.cpp: the cell
// range, the condition, and the overlay entry that says why.
namespace readonly {

// The overlay entry of the reason why the request's cell takes no input now,
// or nullptr when it takes input.
const char* ReadOnlyReason(const indCellRequest& r);

// Whether any rule speaks of the cell identifier.
bool HasRule(int cellId);

// Whether the image comes from, or was last written to, a radio of the newer
// level (working-image byte 40521 bit 0x10). Only then do the save and the
// clone write keep the values of the second data-signalling system, the
// emergency settings of their own and the option keys.
bool NewerRadioLevel(const cmcEeprom& image);

}  // namespace readonly
