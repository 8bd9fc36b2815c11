#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

class cmcCellCapsule;
class cmcEeprom;
struct ConvEnv;

// Converters of texts held in fixed-length fields of the image.

// Plain text: typed text fills the field, blank-padded; unprintable bytes
// become blanks when an edit is accepted.
int TextConv(cmcCellCapsule& c, std::span<uint8_t> field);

// Segment-display text. A request that carries a canvas (a SegPainter) draws
// the text in the segment font into the cell rectangle and leaves the output
// text empty; otherwise the output is the editable form of the text. Enter or
// a printable key opens the segment-text editor, whose result comes back in
// the input text in editable form.
int SegTextConv(ConvEnv& env, cmcCellCapsule& c, std::span<uint8_t> field, bool zeroTerminated);

// The 16-bit pattern of a user character, high byte first; drawn as one
// character when the request paints, edited in the character editor.
int SegCharConv(ConvEnv& env, cmcCellCapsule& c, std::array<uint8_t, 2>& pattern);

// "n: name" of bank 0-7 for the tree and the bank cells.
std::string BankLabelText(const cmcEeprom& image, int bank);
