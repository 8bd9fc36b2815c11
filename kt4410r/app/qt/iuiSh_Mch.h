#pragma once
#include "app/indBankAnswer.h"
#include "ui/qt/cuiSheet.h"

class cmcEeprom;

// The channel list shown in a drop-down: the layout's count-less ":(LoopFrom)"
// repeats its row once per channel of one bank. The link parameter says how:
// "C" lists the channels of the bank chosen in the scan-list converter (the
// first counter numbers the rows from 0, the second holds the channel's list
// index); "R" lists the loop's channels and one row more. ":(Only_Print N)"
// skips N lines on screen. While it is open it answers the bank question, so
// that the channel cells of its rows show that bank's channels.
class iuiSh_Mch : public cuiSheet {
    Q_OBJECT
public:
    static constexpr int kSlotRows = 138;

    iuiSh_Mch(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image, int bank,
              const cmcCellCapsule* templateCapsule, int preselectCellId, int preselectIndex, std::string layoutName,
              const cuiImageList* images = nullptr);
    ~iuiSh_Mch() override;

    void RowDirective(std::string_view directive) override;
    void BuildCells() override;
    void LayoutCells(const std::string& entry) override;
    void BeforeRow(int row) override;
    void BeforeCell(int, int) override {}
    std::string TitleString() const override { return {}; }
    // Shown only in its drop-down, never printed.
    bool IsPrintable() const override { return false; }

    int Bank() const { return bankAnswer_.Bank(); }
    int LoopStartRow() const { return loopStartRow_; }

private:
    indBankAnswer bankAnswer_;
    int loopStartRow_ = -1;
    int loopChannels_ = 0;  // channels the loop repeats its row for
    int loopFirst_ = 0;     // the first counter at the loop's first row
};
