#pragma once
#include <cstdint>
#include <span>
#include <string_view>

class cmcCellCapsule;

// The windows a converter opens for its cell. Each gets the owner cell's
// capsule; the window hands its result back later as a list choice on that
// capsule (the chosen row as the parent capsule's cell, an editor's result as
// the capsule's input text). The sheet supplies the real windows, tests a
// recorder.
class ConvWindows {
public:
    virtual ~ConvWindows() = default;
    // The drop-down list of the layout listName"_Cells" with the row of
    // currentRow preselected among the cells dropDownCell.
    virtual void OpenList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell,
                          int currentRow) = 0;
    // The list of the channels of one bank.
    virtual void OpenChannelList(const cmcCellCapsule& owner, std::string_view listName, int dropDownCell,
                                 int bank, int currentRow) = 0;
    virtual void OpenBitField(const cmcCellCapsule& owner, int value, int lo, int hi, int headingKind,
                              std::string_view textTable) = 0;
    // text holds segment-display bytes.
    virtual void OpenSegTextEditor(const cmcCellCapsule& owner, int fieldLength, std::span<const uint8_t> userTable,
                                   std::span<const uint8_t> text) = 0;
    virtual void OpenCharEditor(const cmcCellCapsule& owner, int pattern) = 0;
};
