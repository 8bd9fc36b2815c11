// The bank sheets' channel cells taken round through the main form as a
// user takes them.
#include "RoundTripMainForm.h"
#include "app/qt/iuiSh_ChBank.h"
#include "core/cmcCellCapsule.h"
#include "model/CellId.h"
#include "ui/qt/cuiSheet.h"

#include <QApplication>

#include <string>
#include <vector>

namespace {

using namespace roundtrip;

class BankRoundTrip : public RoundTripMainForm {
protected:
    // The links of the offered bank sheets, in tree order.
    std::vector<std::string> BankLinks() const
    {
        std::vector<std::string> banks;
        for (const std::string& link : OfferedSheetLinks()) {
            if (link.starts_with("[St_ChBank]")) {
                banks.push_back(link);
            }
        }
        return banks;
    }

    iuiSh_ChBank* OpenBank(const std::string& link)
    {
        Main().OpenSheet(link);
        Settle();
        auto* sheet = dynamic_cast<iuiSh_ChBank*>(form->Sheet());
        EXPECT_NE(sheet, nullptr) << link;
        return sheet;
    }
};

// A cell greyed while its value does not apply reads in its own colour
// again once it applies, without the sheet being opened again: switching a
// channel to Qros signalling offers its Qros codes, switching it back its
// conventional codes; allowing transmission again offers the transmit
// frequency.
TEST_F(BankRoundTrip, ACellGreyedWhileItDidNotApplyIsOfferedAgainOnceItApplies)
{
    StartAs(2, false);
    iuiSh_ChBank* sheet = OpenBank(BankLinks().at(0));
    ASSERT_NE(sheet, nullptr);
    const int row = sheet->LoopStartRow();
    const int signalling = ColumnOf(*sheet, row, CL_Mch_Msk_Sig);
    const int qrosCode = ColumnOf(*sheet, row, CL_Mch_Msk_Rpt);
    const int position = ColumnOf(*sheet, row, CL_Mch_Pos_Pmr);
    const int transmitOnly = ColumnOf(*sheet, row, CL_Mch_TxInh);
    const int transmit = ColumnOf(*sheet, row, CL_Mch_FreqT);
    ASSERT_GE(signalling, 0);
    ASSERT_GE(qrosCode, 0);
    ASSERT_GE(position, 0);
    ASSERT_GE(transmitOnly, 0);
    ASSERT_GE(transmit, 0);
    const std::string frequency = "446.00625";
    const int rx = ColumnOf(*sheet, row, CL_Mch_FreqR);
    sheet->SetCurrent(rx, row);
    sheet->SendCommand(rx, row, 0, 0, &frequency);
    QApplication::processEvents();

    const auto step = [&](int col) {
        sheet->SetCurrent(col, row);
        sheet->SendCommand(col, row, cmcCellCapsule::kStepOn);
        QApplication::processEvents();
    };
    ASSERT_TRUE(Editable(*sheet, position, row)) << "a conventional channel offers its position";
    ASSERT_FALSE(Editable(*sheet, qrosCode, row)) << "a conventional channel has no Qros codes";
    step(signalling);
    EXPECT_TRUE(Editable(*sheet, qrosCode, row)) << "the Qros channel's repeater code is not offered";
    EXPECT_FALSE(Editable(*sheet, position, row));
    step(signalling);
    EXPECT_TRUE(Editable(*sheet, position, row)) << "the conventional channel's position is not offered";
    EXPECT_FALSE(Editable(*sheet, qrosCode, row));

    ASSERT_TRUE(Editable(*sheet, transmit, row));
    step(transmitOnly);
    EXPECT_FALSE(Editable(*sheet, transmit, row)) << "a receive-only channel greys its transmit frequency";
    step(transmitOnly);
    EXPECT_TRUE(Editable(*sheet, transmit, row)) << "the transmit frequency is not offered again";
}

}  // namespace
