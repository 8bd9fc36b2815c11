#pragma once
#include "app/indBankAnswer.h"
#include "ui/qt/cuiSheet.h"

class cmcEeprom;
struct cmcEvMsg;

// The channel sheet of one bank: the layout's count-less loop repeats its
// channel row once per channel of the bank (one more, the new-channel row, on
// screen), and rows are added and removed as channels come and go without
// rebuilding. It answers the bank question of the channel cells.
class iuiSh_ChBank : public cuiSheet {
    Q_OBJECT
public:
    static constexpr int kSlotRows = 138;

    iuiSh_ChBank(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image,
                 const cmcCellCapsule* templateCapsule, int preselectCellId, int preselectIndex,
                 std::string layoutName, const cuiImageList* images = nullptr);
    ~iuiSh_ChBank() override;

    void SetParam(std::string_view text) override;
    void Build() override;
    void RowDirective(std::string_view directive) override;
    void BuildCells() override;
    void BeforeRow(int row) override;
    void BeforeCell(int, int) override {}
    std::string TitleString() const override;
    bool IsPrintable() const override;

    int Bank() const { return bankAnswer_.Bank(); }
    // The bank's first channel and channel count, read from the image each
    // time: the image is the one record of them.
    int FirstChannel() const { return bankAnswer_.FirstChannel(); }
    int ChannelCount() const { return bankAnswer_.ChannelCount(); }
    int LoopStartRow() const { return loopStartRow_; }
    // The row after the bank's channels in which a new channel is typed; -1
    // when printing or before the layout was read.
    int NewChannelRow() const;

private:
    static void Hear(void* user, const cmcEvMsg& msg);
    void HandleEvent(const cmcEvMsg& msg);
    void RefreshHeader();
    void AddRow();
    void RemoveRow();
    void SetRowMultiSelect(int row, bool on);

    const cmcEeprom& image_;
    indBankAnswer bankAnswer_;
    int loopStartRow_ = -1;
};
