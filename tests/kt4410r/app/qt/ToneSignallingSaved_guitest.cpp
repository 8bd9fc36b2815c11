// Tone signalling through the main form as a user meets it: a value typed on
// a two-tone or user-tone sheet shows the same on every sheet that shows it,
// and after a save and an open; a cell whose bytes belong to another cell is
// shown disabled and takes nothing typed.
#include "ShippedMainForm.h"
#include "core/cmcCellObj.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiGrid.h"

#include <QTest>

#include <stdexcept>

#include <string>
#include <vector>

namespace {

class ToneSignallingSaved : public ShippedMainForm {
protected:
    // The sheet of the layout, opened by its tree node.
    cuiSheet& Open(const std::string& layout)
    {
        cuiSheet* sheet = OpenFromTree(layout);
        EXPECT_NE(sheet, nullptr) << layout;
        if (sheet == nullptr) {
            throw std::runtime_error("the tree does not open " + layout);
        }
        return *sheet;
    }

    static std::pair<int, int> Place(cuiSheet& sheet, int cellId, int index)
    {
        int column = 0;
        int row = 0;
        if (!Find(sheet, cellId, index, column, row)) {
            ADD_FAILURE() << "the sheet has no cell " << cellId << "[" << index << "]";
            return {-1, -1};
        }
        return {column, row};
    }

    static std::string Shown(cuiSheet& sheet, int cellId, int index)
    {
        const auto [column, row] = Place(sheet, cellId, index);
        return column < 0 ? std::string() : sheet.PlanCell(column, row, false).text;
    }

    static cuiFSegText* SegTextEditor() { return OpenWindow<cuiFSegText>(); }

    // Types into the cell as a user does: the cell chosen, the first key
    // opens its editor (in place, or the segment-text editor), the rest goes
    // into it, Return commits. False when no editor opened.
    bool TypeInto(cuiSheet& sheet, int cellId, int index, const std::string& typed)
    {
        const auto [column, row] = Place(sheet, cellId, index);
        if (column < 0) {
            return false;
        }
        sheet.SetCurrent(column, row);
        QTest::keyClick(sheet.GridControl(), typed[0]);
        Settle();
        if (cuiFSegText* editor = SegTextEditor()) {
            QTest::keyClicks(&editor->Memo(), QString::fromStdString(typed.substr(1)));
            QTest::keyClick(&editor->Memo(), Qt::Key_Return);
        } else if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
            QTest::keyClicks(sheet.Editor(), QString::fromStdString(typed.substr(1)));
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        } else {
            return false;
        }
        Settle();
        return true;
    }

    // Saved into a file, a new document, the file opened again.
    void SaveAndReopen()
    {
        const std::string path = dir.File("tones.zqf");
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        Main().Document().FileNew();
        Settle();
        ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done);
        Settle();
    }

    std::vector<uint8_t> Bytes(int first, int last)
    {
        return std::vector<uint8_t>(Working().Data() + first, Working().Data() + last + 1);
    }

    static bool Disabled(cuiSheet& sheet, int cellId, int index)
    {
        const auto [column, row] = Place(sheet, cellId, index);
        return column >= 0 && sheet.CellDisabled(column, row);
    }
};

// The land-mobile radio decodes the tones a code sends: one tone per code and
// place, shown on both two-tone sheets, kept through a save.
TEST_F(ToneSignallingSaved, ATwoToneToneTypedOnEitherSheetIsTheOneBothShowAfterSaveAndOpen)
{
    Start(0);
    ASSERT_TRUE(TypeInto(Open("GI_Sheet_2Tone_Rx"), CL_2T_RxFreq_1st, 1, "1000"));
    EXPECT_EQ(Shown(Open("GI_Sheet_2Tone_Tx"), CL_2TTx_Freq_1st, 1), "1000.0") << "the transmit sheet at once";
    ASSERT_TRUE(TypeInto(Open("GI_Sheet_2Tone_Tx"), CL_2TTx_Freq_1st, 2, "1500.5"));
    EXPECT_EQ(Shown(Open("GI_Sheet_2Tone_Rx"), CL_2T_RxFreq_1st, 2), "1500.5") << "the receive sheet at once";
    ASSERT_TRUE(TypeInto(Open("GI_Sheet_2Tone_Rx"), CL_2T_RxFreq_2nd, 3, "2000"));

    SaveAndReopen();
    cuiSheet& rx = Open("GI_Sheet_2Tone_Rx");
    EXPECT_EQ(Shown(rx, CL_2T_RxFreq_1st, 1), "1000.0");
    EXPECT_EQ(Shown(rx, CL_2T_RxFreq_1st, 2), "1500.5");
    EXPECT_EQ(Shown(rx, CL_2T_RxFreq_2nd, 3), "2000.0");
    cuiSheet& tx = Open("GI_Sheet_2Tone_Tx");
    EXPECT_EQ(Shown(tx, CL_2TTx_Freq_1st, 1), "1000.0");
    EXPECT_EQ(Shown(tx, CL_2TTx_Freq_1st, 2), "1500.5");
    // The radio decodes code 1's first tone 2 % either side of 1000.0 Hz.
    EXPECT_EQ(Working().GetWord(40590), 10200);
    EXPECT_EQ(Working().GetWord(40592), 9800);
}

// On the land-mobile radio the user tones' words are the two-tone codes'
// decode windows: those cells are shown disabled and refuse what is typed;
// a tone's decode bounds past the windows are its own and are kept.
TEST_F(ToneSignallingSaved, LandMobileUserTonesOverTheTwoToneWindowsRefuseTypingAndTheirOwnBytesAreKept)
{
    Start(0);
    cuiSheet& tones = Open("GI_Sheet_UserTone");
    const std::vector<uint8_t> windows = Bytes(40590, 40669);
    for (const auto& [cellId, index] : {std::pair{CL_UTone_Encode, 0}, std::pair{CL_UTone_Dec_Low, 5},
                                        std::pair{CL_UTone_Dec_High, 11}, std::pair{CL_UTone_Encode, 13}}) {
        SCOPED_TRACE(std::to_string(cellId) + "[" + std::to_string(index) + "]");
        EXPECT_TRUE(Disabled(tones, cellId, index));
        const std::string before = Shown(tones, cellId, index);
        EXPECT_FALSE(TypeInto(tones, cellId, index, "1000")) << "an editor opened";
        EXPECT_EQ(Shown(tones, cellId, index), before);
    }
    EXPECT_EQ(Bytes(40590, 40669), windows);

    // Shown as such: in the grey of a cell that takes no input.
    const auto [lockedColumn, lockedRow] = Place(tones, CL_UTone_Encode, 0);
    const auto [ownColumn, ownRow] = Place(tones, CL_UTone_Dec_Low, 13);
    EXPECT_NE(tones.PlanCell(lockedColumn, lockedRow, false).font.colour,
              tones.PlanCell(ownColumn, ownRow, false).font.colour);

    EXPECT_FALSE(Disabled(tones, CL_UTone_Dec_Low, 13));
    ASSERT_TRUE(TypeInto(tones, CL_UTone_Dec_Low, 13, "1000"));
    EXPECT_EQ(Shown(tones, CL_UTone_Dec_Low, 13), "1000.0");
    SaveAndReopen();
    EXPECT_EQ(Shown(Open("GI_Sheet_UserTone"), CL_UTone_Dec_Low, 13), "1000.0");
}

// The tone period, no-tone timer and length tables lie nine bytes apart: the
// entries past the ninth are bytes of the next table, of the common row or of
// the user CTCSS word. Those cells refuse what is typed on every model type,
// and the cells they would have changed keep their values.
class ToneSignallingSavedModels : public ToneSignallingSaved, public ::testing::WithParamInterface<int> {};

TEST_P(ToneSignallingSavedModels, UserToneTimingCellsOverOtherCellsBytesRefuseTypingAndOpeningChangesNothing)
{
    const int model = GetParam();
    Start(model);
    // Distinct bytes in the whole timing block and the user CTCSS word, saved
    // and opened again: showing the sheets changes none of them.
    for (int a = 40680; a <= 40713; ++a) {
        Working().SetByte(a, static_cast<uint8_t>(a - 40680 + 3));
    }
    SaveAndReopen();
    const std::vector<uint8_t> loaded = Bytes(40580, 40717);
    const std::string ctcss = Shown(Open("GI_Sheet_Extended"), CL_Exp_UserCtcss, 0);
    cuiSheet& tones = Open("GI_Sheet_UserTone");
    const std::string noTone0 = Shown(tones, CL_UTone_NotoneTimer, 0);
    EXPECT_EQ(Bytes(40580, 40717), loaded) << "the open file changed on showing it";

    struct Refused {
        int cellId;
        int index;
        const char* typed;
    };
    for (const Refused& r : {Refused{CL_UTone_TonePeriod, 9, "0.2"}, Refused{CL_UTone_NotoneTimer, 9, "0.2"},
                             Refused{CL_UTone_Length, 9, "0.5"}, Refused{CL_UTone_Length, 14, "0.5"}}) {
        SCOPED_TRACE(std::to_string(r.cellId) + "[" + std::to_string(r.index) + "]");
        EXPECT_TRUE(Disabled(tones, r.cellId, r.index));
        EXPECT_FALSE(TypeInto(tones, r.cellId, r.index, r.typed)) << "an editor opened";
    }
    EXPECT_EQ(Bytes(40580, 40717), loaded);
    EXPECT_EQ(Shown(tones, CL_UTone_NotoneTimer, 0), noTone0);

    // A tone's own period is kept.
    EXPECT_FALSE(Disabled(tones, CL_UTone_TonePeriod, 0));
    ASSERT_TRUE(TypeInto(tones, CL_UTone_TonePeriod, 0, "0.1"));
    const std::string period = Shown(tones, CL_UTone_TonePeriod, 0);
    EXPECT_NE(period.find("0.100"), std::string::npos) << period;
    SaveAndReopen();
    EXPECT_EQ(Shown(Open("GI_Sheet_UserTone"), CL_UTone_TonePeriod, 0), period);
    EXPECT_EQ(Shown(Open("GI_Sheet_Extended"), CL_Exp_UserCtcss, 0), ctcss);
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, ToneSignallingSavedModels, ::testing::Values(0, 1, 2, 3));

// The first row of a receive code sheet (the two-tone group, the five-tone
// own code) keeps a name typed on it in its own record, through a save, and
// the last DTMF memory before the transmit records stays as it was.
TEST_F(ToneSignallingSaved, TheNameOfTheFirstReceiveCodeRowIsKeptInItsOwnRecord)
{
    struct Case {
        int model;
        const char* layout;
        int cellId;
    };
    for (const Case& c : {Case{0, "GI_Sheet_2Tone_Rx", CL_2T_Text}, Case{1, "GI_Sheet_5Tone_Rx", CL_5TRx_Text}}) {
        SCOPED_TRACE(c.layout);
        Start(c.model);
        const std::vector<uint8_t> dtmf7 = Bytes(41163, 41183);
        ASSERT_TRUE(TypeInto(Open(c.layout), c.cellId, 0, "GROUP"));
        EXPECT_EQ(Shown(Open(c.layout), c.cellId, 0).substr(0, 5), "GROUP");
        SaveAndReopen();
        EXPECT_EQ(Shown(Open(c.layout), c.cellId, 0).substr(0, 5), "GROUP");
        EXPECT_EQ(Bytes(41163, 41183), dtmf7);
    }
}

}  // namespace
