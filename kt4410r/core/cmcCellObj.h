#pragma once
#include "core/CellMarkupTables.h"
#include "core/cmcFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class cmcCellMarkup;

// Which cell a cell object stands for.
struct cmcCellIdentity {
    int category;
    int cellId;
    int index;
    bool operator==(const cmcCellIdentity&) const = default;
};

// The channel counters @ch0 to @ch9 of a layout.
using cmcCellCounters = std::array<int, 10>;

// One visible element (grid cell, menu item, tool button, tree node): which
// cell it is, how it is laid out and painted, and what it says.
class cmcCellObj {
public:
    static constexpr int kNoCategory = 23;
    static constexpr int kNoCell = 975;

    // Layout flags.
    static constexpr uint8_t kAlignHMask = 0x03;  // 0 left "<", 1 centre "^", 2 right ">"
    static constexpr uint8_t kAlignVMask = 0x0C;  // 0 top "~", 1 centre "-", 2 bottom "_"
    static constexpr uint8_t kGrowWidth = 0x10;   // "W"
    static constexpr uint8_t kGrowHeight = 0x20;  // "H"
    static constexpr uint8_t kContinued = 0x40;   // "+": continued from the left
    static constexpr uint8_t kBottomRule = 0x80;  // "B"
    // State flags; bits 2-7 are Flag0-Flag5 (the dispatcher's checked, hidden,
    // disabled and caption-replaced are bits 2-5).
    static constexpr uint8_t kSelectable = 0x01;  // "S"
    static constexpr uint8_t kJoined = 0x02;      // "T": joined to the cell on its left
    static constexpr uint8_t kChecked = 0x04;
    static constexpr uint8_t kHidden = 0x08;
    static constexpr uint8_t kDisabled = 0x10;
    static constexpr uint8_t kCaptionReplaced = 0x20;

    cmcCellObj();
    ~cmcCellObj() = default;
    // Copies are deep (see Assign).
    cmcCellObj(const cmcCellObj& other);
    cmcCellObj& operator=(const cmcCellObj& other);

    // Deep copy: every value; texts and an own font duplicated.
    void Assign(const cmcCellObj& other);
    void FreeTexts();
    // Back to the defaults, or to the parent's values when there is one (its
    // own font and popup menu name are not inherited).
    void InheritDefaults();

    void SetCaption(std::string_view text) { caption = text; }
    const std::string& Caption() const { return caption; }
    // Own popup menu name when not empty, else the nearest ancestor's.
    std::string PopupMenuName() const;
    cmcCellIdentity GetIdentity() const { return {category, cellId, index}; }

    // Parses the first cell of a mark-up line (cells end at an unescaped "|")
    // into this cell, with parent as the cell to inherit from and counters as
    // the layout's channel counters. With splitOnly the cell text is skipped
    // (the cell gets only its inherited values). Returns the rest of the line
    // after the "|", or an empty text when the line has no more cells.
    std::string_view Parse(const cmcCellMarkup& markup, std::string_view line, const cmcCellObj* parent,
                           cmcCellCounters* counters, bool splitOnly);

    const cmcCellObj* parent = nullptr;
    cmcCellCounters* counters = nullptr;  // set only while a line is parsed
    int category = kNoCategory;
    int cellId = kNoCell;
    int index = 0;
    std::optional<std::string> linkText;  // text after ":" in a cell link
    int imageIndex = -1;
    uint8_t layoutFlags = 0;
    // The layout flags a lock replaced (a locked cell is drawn centred), so
    // that the cell is drawn as laid out again once it unlocks.
    std::optional<uint8_t> layoutBeforeLock;
    uint8_t stateFlags = 0;
    uint32_t colour = clWindow;
    std::unique_ptr<cmcFont> font;
    std::string popupMenuName;
    std::string caption;
};
