#pragma once
#include "core/cmcCellMarkup.h"
#include "core/cmcGTex.h"
#include "model/ModelCellNames.h"
#include "ui/qt/cuiOwnedWindow.h"

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class cuiSheet;

// The drop-down editor of a bit-field cell: one column per bit under a heading
// row, OK and Cancel. Space or a double click toggles a bit; OK, Enter on OK,
// leaving the window or EV_CommitEdits hand the value back to the owner cell
// (once) as a list choice with the value in decimal; Cancel, Escape and the
// owner sheet closing drop it. A value OK refuses is never handed back.
//
// The value is left-aligned: column k (from 1) shows bit 26 - k.
class cuiFBitsR : public cuiOwnedWindow {
    Q_OBJECT
public:
    static constexpr int kFBitsCell = 102;  // CL_FBits
    static constexpr int kColumnBitBase = 26;

    struct Setup {
        int value = 0;
        int firstBit = 1;   // heading number of the first column
        int lastBit = 8;    // heading number of the last column
        int headingKind = 0;
        int markStyle = 0;  // 0 "o", 1 a check mark
        std::string layoutName;  // empty: the built-in layout
        // The value handed back is value >> resultShift.
        int resultShift = 0;
    };

    cuiFBitsR(const cmcCellCapsule& owner, const cuiWindowEnv& env, Setup setup);
    ~cuiFBitsR() override;

    // The 32 lines of the built-in layout for these headings.
    static std::vector<std::string> BuildLayout(int firstBit, int lastBit, int headingKind);
    static std::string HeadingLabel(int headingKind, int n, int lastBit);

    int Value() const { return value_; }
    cuiSheet& Sheet() { return *sheet_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }

    int HandleCell(cmcCellCapsule& capsule, bool notify);

protected:
    std::optional<std::string> Result() const override;
    bool CanCommit() const override;

private:
    void PaintCheckMark(cmcCellCapsule& capsule) const;
    int SetBitCount() const;
    void BuildWindow();

    Setup setup_;
    int value_;
    // The built-in layout: its own text store and mark-up over it.
    std::unique_ptr<cmcGTex> ownTexts_;
    ModelCellNames names_;
    std::unique_ptr<cmcCellMarkup> ownMarkup_;
    std::unique_ptr<cuiSheetEnv> ownEnv_;
    cuiSheet* sheet_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
