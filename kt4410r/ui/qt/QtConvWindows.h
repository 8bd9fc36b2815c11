#pragma once
#include "model/ConvWindows.h"
#include "ui/qt/cuiWindowEnv.h"

// The windows the converters open, for real: drop-down lists, the bit-field,
// segment-text and display-character editors. Each window delivers its result
// later, through the cell dispatcher, as a list choice on a copy of the owner
// cell's capsule. The capsule's owner (or grid) is the QWidget whose client
// coordinates its cell rectangle is in; the window is placed under that cell.
class QtConvWindows : public ConvWindows {
public:
    explicit QtConvWindows(const cuiWindowEnv& env) : env_(env) {}

    void OpenList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell, int currentRow) override;
    void OpenChannelList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell, int bank,
                         int currentRow) override;
    void OpenBitField(const cmcCellCapsule& owner, int value, int lo, int hi, int headingKind,
                      std::string_view textTable) override;
    void OpenSegTextEditor(const cmcCellCapsule& owner, int fieldLength, std::span<const uint8_t> userTable,
                           std::span<const uint8_t> text) override;
    void OpenCharEditor(const cmcCellCapsule& owner, int pattern) override;

    // The bit-set converters number the n bits of a field from its top bit
    // (bit n - 1, or bit 7 for fields of up to 8); the bit-field editor shows
    // column k as bit 26 - k. The shift between the two.
    static int BitFieldShift(int lo, int hi);

private:
    const cuiWindowEnv& env_;
};
