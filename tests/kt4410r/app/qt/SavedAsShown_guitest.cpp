// What a sheet offers for editing is what the save keeps. A value the save
// replaces (with the model's default, or with the value it follows) shows as
// a cell that takes no input: disabled in the cell's own state, grey, the
// reason in the status line when a user tries, and the same text after a
// save and an open. A sheet whose data no save packs for the model type is
// not offered at all.
#include "ShippedMainForm.h"
#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kLevelFlags = 40521;
constexpr uint8_t kNewerLevel = 0x10;

class SavedAsShown : public ShippedMainForm {
protected:
    // The open sheet's text of the cell, after the cell was drawn.
    std::string Shown(cuiSheet& sheet, int col, int row) { return sheet.PlanCell(col, row, false).text; }
    static bool Disabled(cuiSheet& sheet, int col, int row)
    {
        return (sheet.CellAt(col, row).stateFlags & cmcCellObj::kDisabled) != 0;
    }

    // Clicks the cell, then types text into it as a user does: the first
    // character starts the in-place editor, Enter commits it.
    void Type(cuiSheet& sheet, int col, int row, const std::string& text)
    {
        sheet.SetCurrent(col, row);
        QTest::mouseClick(sheet.GridControl()->viewport(), Qt::LeftButton, {}, sheet.CellCentre(col, row));
        QTest::keyClick(sheet.GridControl(), text[0]);
        if (sheet.Editor() != nullptr && sheet.Editor()->isVisible()) {
            QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        }
        QTest::qWait(20);
    }

    // Saves, starts a new document, opens the file again and the sheet of
    // layout; the sheet, or null.
    cuiSheet* SaveAndReopen(const std::string& layout)
    {
        const std::string path = dir.File("saved.zqf");
        EXPECT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        Main().Document().FileNew();
        Settle();
        EXPECT_EQ(Main().Document().LoadFile(path), FileResult::Done);
        Settle();
        return OpenFromTree(layout);
    }

    // The working image as a file from a radio of the newer level brings it.
    void OpenAsFromNewerRadio()
    {
        Working().SetByte(kLevelFlags, static_cast<uint8_t>(Working().GetByte(kLevelFlags) | kNewerLevel));
        const std::string path = dir.File("newer.zqf");
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        Main().Document().FileNew();
        Settle();
        ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done);
        Settle();
        ASSERT_NE(Working().GetByte(kLevelFlags) & kNewerLevel, 0);
    }
};

struct LockedCase {
    int modelType;
    const char* layout;
    int cellId;
    int index;
    const char* reason;  // overlay entry the status line shows
};

// Cells whose value the save replaces, one per reason and sheet.
const LockedCase kLocked[] = {
    {0, "GI_Sheet_ScanList", CL_ScanComm_ModeType_Sel, 0, "GI_AppMess_ReadOnly_Fixed"},
    {0, "GI_Sheet_KeyDisp", CL_KDisp_PrioA_ClearDown, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {1, "GI_Sheet_KeyDisp", CL_KDisp_ScrollTimer, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {0, "GI_Sheet_Common", CL_Comm_ManDown_TS1, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {1, "GI_Sheet_Common", CL_Comm_LockoutAna, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {2, "GI_Sheet_Common", CL_Comm_PTTSide, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {0, "GI_Sheet_SetMode", CL_TSetM_Backlight, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {0, "GI_Sheet_Common", CL_Comm_InactiveTimer, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {3, "GI_Sheet_Common", CL_Comm_InactiveTimer, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {0, "GI_Sheet_Common", CL_Comm_Wide, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {1, "GI_Sheet_Common", CL_Comm_RS232C_SPPED, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {0, "GI_Sheet_KeyDisp", CL_KDisp_MrCode, 0, "GI_AppMess_ReadOnly_ModelDefault"},
    {1, "GI_Sheet_KeyDisp", CL_KDisp_HangAct_Moni, 0, "GI_AppMess_ReadOnly_Fixed"},
    {2, "GI_Sheet_Common", CL_Comm_Ctcss_RxAfFilt, 0, "GI_AppMess_ReadOnly_Fixed"},
    {0, "GI_Sheet_Emergency", CL_Emer_Setting_Sql, 0, "GI_AppMess_ReadOnly_FollowsSetMode"},
    {1, "GI_Sheet_Emergency", CL_Emer_Setting_MicGain, 0, "GI_AppMess_ReadOnly_FollowsSetMode"},
    {3, "GI_Sheet_Emergency", CL_Emer_Timer_Start, 0, "GI_AppMess_ReadOnly_FollowsRepeat"},
    {0, "GI_Sheet_Emergency", CL_Exp_Emer_Text, 0, "GI_AppMess_ReadOnly_OlderRadio"},
    {0, "GI_Sheet_Common", CL_Comm_Msk_Mdc_SelfID, 0, "GI_AppMess_ReadOnly_OlderRadio"},
    {0, "GI_Sheet_Mdc_Alias", CL_Mdc_Alias1_Text, 0, "GI_AppMess_ReadOnly_OlderRadio"},
    {2, "GI_Sheet_Mdc_General", CL_Mdc_General_Self_Id, 1, "GI_AppMess_ReadOnly_OlderRadio"},
    {3, "GI_Sheet_Mdc_System", CL_Mdc_System_List_General, 0, "GI_AppMess_ReadOnly_OlderRadio"},
    // Set from the emergency key's code by every read of an older radio's data.
    {0, "GI_Sheet_Emergency", CL_Emer_Setting_RptCycle, 0, "GI_AppMess_ReadOnly_FollowsKeyCode"},
    {2, "GI_Sheet_Emergency", CL_Emer_Setting_Silent, 0, "GI_AppMess_ReadOnly_FollowsKeyCode"},
    // User-tone cells over bytes of other cells: the land-mobile tone words
    // are two-tone decode windows; tone 10's period lies on the next table.
    {0, "GI_Sheet_UserTone", CL_UTone_Encode, 0, "GI_AppMess_ReadOnly_OtherCellsBytes"},
    {1, "GI_Sheet_UserTone", CL_UTone_TonePeriod, 10, "GI_AppMess_ReadOnly_OtherCellsBytes"},
    // Places without a setting of their own ("----").
    {3, "GI_Sheet_SetMode", CL_SetM_BERDisp, 0, "GI_AppMess_ReadOnly_NoSetting"},
    {3, "GI_Sheet_SetMode", CL_TSetM_BERDisp, 0, "GI_AppMess_ReadOnly_NoSetting"},
    {1, "GI_Sheet_5Tone_Rx", CL_5TRx_RxCode, 0, "GI_AppMess_ReadOnly_NoSetting"},
};

TEST_F(SavedAsShown, AValueTheSaveReplacesTakesNoInputAndSaysWhy)
{
    for (const LockedCase& c : kLocked) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::string(CellNameOf(c.cellId)) + " model type " +
                     std::to_string(c.modelType));
        Start(c.modelType);
        cuiSheet* sheet = OpenFromTree(c.layout);
        ASSERT_NE(sheet, nullptr);
        int col = 0;
        int row = 0;
        ASSERT_TRUE(Find(*sheet, c.cellId, c.index, col, row));
        const std::string before = Shown(*sheet, col, row);
        EXPECT_TRUE(Disabled(*sheet, col, row)) << "offered as editable";
        const cmcEeprom image = Working();

        // Typing, Enter (a list or an editor), and a commit of an editor that
        // was open already: none reaches the image.
        Type(*sheet, col, row, "1");
        EXPECT_TRUE(sheet->Editor() == nullptr || !sheet->Editor()->isVisible()) << "an editor opened";
        EXPECT_EQ(Main().Status().text, Main().Texts().GetLine(c.reason, 0));
        QTest::keyClick(sheet->GridControl(), Qt::Key_Return);
        EXPECT_EQ(OpenWindow<cuiFlector>(), nullptr) << "a list opened";
        const std::string typed = "2";
        sheet->SendCommand(col, row, 0, 0, &typed);
        // The popup menu's record commands, on a row of such cells.
        for (const int command : {CL_PMenu_Clear, CL_PMenu_Paste, CL_PMenu_Delete}) {
            sheet->SendCommand(col, row, 0, command);
        }
        Settle();
        EXPECT_TRUE(std::equal(image.Data(), image.Data() + image.Size(), Working().Data())) << "the image changed";
        EXPECT_EQ(Shown(*sheet, col, row), before);

        cuiSheet* reopened = SaveAndReopen(c.layout);
        ASSERT_NE(reopened, nullptr);
        ASSERT_TRUE(Find(*reopened, c.cellId, c.index, col, row));
        EXPECT_EQ(Shown(*reopened, col, row), before);
        EXPECT_TRUE(Disabled(*reopened, col, row));
    }
}

// The reason in the status line speaks of a cell of the sheet in front: a
// model change, a new document or an opened file takes it away.
TEST_F(SavedAsShown, TheReasonLeavesTheStatusLineWithTheDocument)
{
    const std::string path = dir.File("plain.zqf");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"model change",
         [&] {
             boxes.Answer(platform::MsgResult::Ok);
             Main().ChangeModel(1, true);
         }},
        {"new document", [&] { Main().Document().FileNew(); }},
        {"file opened", [&] { ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Start(0);
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        cuiSheet* sheet = OpenFromTree("GI_Sheet_Common");
        ASSERT_NE(sheet, nullptr);
        int col = 0;
        int row = 0;
        ASSERT_TRUE(Find(*sheet, CL_Comm_InactiveTimer, 0, col, row));
        Type(*sheet, col, row, "1");
        ASSERT_EQ(Main().Status().text, Main().Texts().GetLine("GI_AppMess_ReadOnly_ModelDefault", 0));
        change();
        Settle();
        EXPECT_EQ(Main().Status().text, "");
        EXPECT_EQ(form->MessagePanel()->text().toStdString(), "");
    }
}

// On a digital PMR446 channel the transmit tone and the channel mode show
// values that follow the receive tone and the receive frequency: grey, and the
// reason when a user tries them. An empty row's cells still start a channel.
TEST_F(SavedAsShown, ADigitalChannelsFollowingCellsTakeNoInputAndSayWhy)
{
    Start(3);
    ASSERT_TRUE(ClickTreeNodeByLink("[St_ChBank]GI_Sheet_Mch_DPmr446,Bank 0"));
    cuiSheet* sheet = form->Sheet();
    ASSERT_NE(sheet, nullptr);
    int col = 0;
    int row = 0;
    for (const int cellId : {CL_Mch_CTone_T, CL_Mch_Dig_Sig}) {
        ASSERT_TRUE(Find(*sheet, cellId, 0, col, row));
        sheet->PlanCell(col, row, false);
        EXPECT_FALSE(Disabled(*sheet, col, row)) << CellNameOf(cellId) << " of the empty row";
    }
    ASSERT_TRUE(Find(*sheet, CL_Mch_FreqR, 0, col, row));
    const std::string frequency = "446.00625";
    sheet->SendCommand(col, row, 0, 0, &frequency);
    Settle();
    ASSERT_EQ(Shown(*sheet, col, row), "446.006250");

    const struct {
        int cellId;
        const char* reason;
    } following[] = {{CL_Mch_CTone_T, "GI_AppMess_ReadOnly_FollowsRxTone"},
                     {CL_Mch_Dig_Sig, "GI_AppMess_ReadOnly_FollowsFrequency"}};
    for (const auto& f : following) {
        SCOPED_TRACE(CellNameOf(f.cellId));
        ASSERT_TRUE(Find(*sheet, f.cellId, 0, col, row));
        const std::string before = Shown(*sheet, col, row);
        EXPECT_TRUE(Disabled(*sheet, col, row));
        const cmcEeprom image = Working();
        Type(*sheet, col, row, "1");
        EXPECT_TRUE(sheet->Editor() == nullptr || !sheet->Editor()->isVisible()) << "an editor opened";
        EXPECT_EQ(Main().Status().text, Main().Texts().GetLine(f.reason, 0));
        QTest::keyClick(sheet->GridControl(), Qt::Key_Return);
        EXPECT_EQ(OpenWindow<cuiFlector>(), nullptr) << "a list opened";
        Settle();
        EXPECT_TRUE(Working().Equals(image)) << "the image changed";
        EXPECT_EQ(Shown(*sheet, col, row), before);
    }
}

// With data from a radio of the newer level the same cells are the user's:
// editable, and kept by the save.
TEST_F(SavedAsShown, DataOfANewerRadioKeepsWhatIsTypedThere)
{
    struct Typed {
        int modelType;
        const char* layout;
        int cellId;
        int index;
        const char* text;
        const char* shown;
    };
    const Typed cases[] = {
        {0, "GI_Sheet_Emergency", CL_Emer_Setting_Sql, 0, "12", "12"},
        {0, "GI_Sheet_Emergency", CL_Emer_Setting_RptCycle, 0, "5", "5"},
        {3, "GI_Sheet_Emergency", CL_Exp_Emer_Text, 0, "HELP", "HELP"},
        {0, "GI_Sheet_Mdc_Alias", CL_Mdc_Alias1_Text, 0, "BASE", "BASE"},
        {1, "GI_Sheet_Mdc_General", CL_Mdc_General_Self_Id, 1, "1A2B", "1A2B"},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(std::string(t.layout) + " " + std::string(CellNameOf(t.cellId)));
        Start(t.modelType);
        OpenAsFromNewerRadio();
        cuiSheet* sheet = OpenFromTree(t.layout);
        ASSERT_NE(sheet, nullptr);
        int col = 0;
        int row = 0;
        ASSERT_TRUE(Find(*sheet, t.cellId, t.index, col, row));
        ASSERT_FALSE(Disabled(*sheet, col, row));
        const std::string typed = t.text;
        sheet->SendCommand(col, row, 0, 0, &typed);
        Settle();
        ASSERT_EQ(Shown(*sheet, col, row), t.shown);
        cuiSheet* reopened = SaveAndReopen(t.layout);
        ASSERT_NE(reopened, nullptr);
        ASSERT_TRUE(Find(*reopened, t.cellId, t.index, col, row));
        EXPECT_EQ(Shown(*reopened, col, row), t.shown);
        EXPECT_FALSE(Disabled(*reopened, col, row));
    }
}

// On radios of the older level the emergency squelch is the set-mode
// squelch: the emergency sheet shows a changed set-mode value at once, and
// the same after a save and an open.
TEST_F(SavedAsShown, TheEmergencySquelchShowsTheSetModeSquelchItFollows)
{
    for (const int modelType : {0, 3}) {
        SCOPED_TRACE(modelType);
        Start(modelType);
        cuiSheet* setMode = OpenFromTree("GI_Sheet_SetMode");
        ASSERT_NE(setMode, nullptr);
        int col = 0;
        int row = 0;
        ASSERT_TRUE(Find(*setMode, CL_SetM_SqlLev, 0, col, row));
        const std::string value = Shown(*setMode, col, row) == "7" ? "9" : "7";
        Type(*setMode, col, row, value);
        ASSERT_EQ(Shown(*setMode, col, row), value);

        cuiSheet* emergency = OpenFromTree("GI_Sheet_Emergency");
        ASSERT_NE(emergency, nullptr);
        ASSERT_TRUE(Find(*emergency, CL_Emer_Setting_Sql, 0, col, row));
        EXPECT_EQ(Shown(*emergency, col, row), value);
        cuiSheet* reopened = SaveAndReopen("GI_Sheet_Emergency");
        ASSERT_NE(reopened, nullptr);
        ASSERT_TRUE(Find(*reopened, CL_Emer_Setting_Sql, 0, col, row));
        EXPECT_EQ(Shown(*reopened, col, row), value);
    }
}

// Display texts, status texts and digital timers are packed for the
// digital model type only.
TEST_F(SavedAsShown, TheDigitalSheetsAreOfferedOnlyWhereTheSaveKeepsThem)
{
    const std::string digital[] = {"[St_Common]GI_Sheet_Dig_ProgMes", "[St_Common]GI_Sheet_Dig_Status",
                                   "[St_Common]GI_Sheet_Dig_Tim"};
    for (int modelType = 0; modelType < 4; ++modelType) {
        SCOPED_TRACE(modelType);
        Start(modelType);
        // The timers' option on, as a radio that has them brings it.
        Working().SetByte(11, static_cast<uint8_t>(Working().GetByte(11) | 0x10));
        const std::string path = dir.File("timers.zqf");
        ASSERT_EQ(Main().Document().SaveFile(path), FileResult::Done);
        ASSERT_EQ(Main().Document().LoadFile(path), FileResult::Done);
        Settle();
        const std::vector<std::string> offered = OfferedSheetLinks();
        for (const std::string& link : digital) {
            EXPECT_EQ(std::count(offered.begin(), offered.end(), link), modelType == 3 ? 1 : 0) << link;
        }
        EXPECT_EQ(FindTreeNodeByText("Digital") != nullptr, modelType == 3) << "an empty branch stays";
    }

    Start(3);
    cuiSheet* sheet = OpenFromTree("GI_Sheet_Dig_ProgMes");
    ASSERT_NE(sheet, nullptr);
    int col = 0;
    int row = 0;
    ASSERT_TRUE(Find(*sheet, CL_Dig_ProgMes_Busy, 0, col, row));
    const std::string typed = "BUSY";
    sheet->SendCommand(col, row, 0, 0, &typed);
    Settle();
    const std::string shown = Shown(*sheet, col, row);
    ASSERT_EQ(shown, "BUSY");
    cuiSheet* reopened = SaveAndReopen("GI_Sheet_Dig_ProgMes");
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(Find(*reopened, CL_Dig_ProgMes_Busy, 0, col, row));
    EXPECT_EQ(Shown(*reopened, col, row), shown);
}

}  // namespace
