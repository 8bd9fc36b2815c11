// The radio settings sheets used as a technician uses them: the node chosen
// in the main form's tree, a cell clicked, a value typed or chosen from its
// list, a character drawn in the character editor. Each edit changes the
// bytes its cell owns and nothing else of the working image.
#include "ShippedMainForm.h"
#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/CellVocabulary.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/qt/cuiFBitsR.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSegEdit.h"
#include "ui/qt/cuiSheet.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <set>

namespace {

// Each value picks one branch of Edit below; the comment on each value gives the keys and clicks
// that branch sends.
enum class Action {
    Type,    // click the cell, type the text, Enter
    Choose,  // Enter opens the list; the next choice is taken
    Draw,    // Enter opens the character editor; a segment is switched on, OK
};

// One edit checked on one sheet. text is read only by Action::Type. owned lists every byte address
// the edit may change, and any other changed byte fails the test. Cases with maker set run only
// when the program starts in maker mode.
struct EditCase {
    const char* layout;
    int cellId;
    int index;
    Action action;
    const char* text;
    std::vector<int> owned;  // the bytes the cell may change
    bool maker = false;
};

// The count consecutive addresses from first upward: Span(40422, 2) gives {40422, 40423}. A count
// of zero or less gives an empty list.
std::vector<int> Span(int first, int count)
{
    std::vector<int> bytes;
    for (int a = first; a < first + count; ++a) {
        bytes.push_back(a);
    }
    return bytes;
}

// The bytes of record index of a list kind: stride addresses starting where the kind's area puts
// that record.
std::vector<int> RecordOf(int kind, int index)
{
    const ImageArea area = ListKindArea(kind);
    return Span(area.At(index), area.stride);
}

// Built once, on the first call, and then shared by every test that reads it. The record cases
// take their owned bytes from the image layout, so they follow that layout.
const std::vector<EditCase>& Cases()
{
    static const std::vector<EditCase> cases = {
        {"GI_Sheet_Common", CL_Comm_Tot_PenaltyTimer, 0, Action::Type, "45", {40473}},
        {"GI_Sheet_KeyDisp", CL_KDisp_PrioA_SwOn, 0, Action::Choose, "", {40447}},
        {"GI_Sheet_SetMode", CL_SetM_SqlLev, 0, Action::Type, "7", {305}},
        {"GI_Sheet_Emergency", CL_Emer_LoneWorker_Timeout, 0, Action::Type, "45", {40522}},
        {"GI_Sheet_Extended", CL_Exp_BeepFreq_Low, 0, Action::Type, "1000", {40422, 40423}},
        {"GI_Sheet_CEdit", CL_CEdit, 3, Action::Draw, "", RecordOf(LK_CEdit, 3)},
        {"GI_Sheet_Dtmf", CL_Dtmf_Code, 1, Action::Type, "1234", RecordOf(LK_Dtmf, 1)},
        {"GI_Sheet_CTone", CL_CTone_RX, 2, Action::Type, "88.5", RecordOf(LK_CTone, 2)},
        {"GI_Sheet_ScanList", CL_ScanList_ScanType, 4, Action::Choose, "", RecordOf(LK_Scan, 4)},
        {"GI_Sheet_ScanComm", CL_ScanComm_StopTimer, 0, Action::Type, "2", {40465}},
        {"GI_Sheet_Maker", CL_Maker_CtcssDec_Attack, 0, Action::Type, "9", {32}, true},
        {"GI_Sheet_MakerBatt", CL_Maker_Liion_Normal_Low1, 0, Action::Type, "100", {48}, true},
    };
    return cases;
}

// The edits are driven through the sheet's real widgets with mouse clicks and key presses, so each
// one takes the same path a user's input takes.
class SettingSheetsEdit : public ShippedMainForm {
protected:
    // The sheet opened from the tree in a fresh program of the land-mobile
    // model, and where it places the cell; null when either fails.
    cuiSheet* FreshSheetWith(const std::string& layout, int cellId, int& col, int& row)
    {
        StartAs(0, false);
        cuiSheet* sheet = OpenFromTree(layout);
        return sheet != nullptr && Find(*sheet, cellId, 0, col, row) ? sheet : nullptr;
    }

    // Makes the cell current, clicks its centre and checks that the cursor landed there before the
    // action is sent. A failed ASSERT here returns from Edit only; the calling test carries on to
    // its own checks. The closing wait gives queued work time to reach the working image before
    // the caller reads it.
    void Edit(cuiSheet& sheet, int col, int row, const EditCase& c)
    {
        sheet.SetCurrent(col, row);
        QTest::mouseClick(sheet.GridControl()->viewport(), Qt::LeftButton, {}, sheet.CellCentre(col, row));
        ASSERT_EQ(sheet.CursorCol(), col);
        ASSERT_EQ(sheet.CursorRow(), row);
        switch (c.action) {
        case Action::Type: {
            const std::string text = c.text;
            // The first character goes to the grid and opens the in-place editor; the rest are
            // typed into the editor and Enter commits them. Type cases therefore need at least one
            // character.
            QTest::keyClick(sheet.GridControl(), text[0]);
            ASSERT_NE(sheet.Editor(), nullptr);
            ASSERT_TRUE(sheet.Editor()->isVisible());
            QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
            break;
        }
        case Action::Choose: {
            // Enter on the cell opens its list. Down moves to the next choice and Enter takes it.
            QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
            cuiFlector* list = OpenWindow<cuiFlector>();
            ASSERT_NE(list, nullptr) << "no list opened";
            // Lists of one row take the next choice to the right.
            QWidget* rows = list->Sheet().GridControl();
            const int listRow = list->Sheet().CursorRow();
            QTest::keyClick(rows, Qt::Key_Down);
            // If Down left the cursor where it was, the list has a single row, so Right moves to
            // the next choice instead.
            if (list->Sheet().CursorRow() == listRow) {
                QTest::keyClick(rows, Qt::Key_Right);
            }
            QTest::keyClick(rows, Qt::Key_Return);
            break;
        }
        case Action::Draw: {
            QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
            cuiSegEdit* editor = OpenWindow<cuiSegEdit>();
            ASSERT_NE(editor, nullptr) << "no character editor opened";
            // The form stays disabled while the editor is open. The test later checks that it is
            // enabled again after OK.
            EXPECT_FALSE(form->isEnabled()) << "the editor holds the input";
            // The top bar: the middle of its first triangle.
            const auto& t = editor->Glyph().segments[1].triangles[0].corners;
            // The centre of the triangle: the three corners are mapped with ToBox into paint-box
            // coordinates, summed and divided by 3. Corners mapped to (10,4), (16,4) and (13,10)
            // give (13,6).
            const QPoint p = (editor->ToBox(t[0].x, t[0].y) + editor->ToBox(t[1].x, t[1].y) +
                              editor->ToBox(t[2].x, t[2].y)) /
                             3;
            QTest::mouseClick(&editor->PaintBox(), Qt::LeftButton, {}, p);
            QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
            break;
        }
        }
        QTest::qWait(30);
    }
};

// Every case runs in each mode: four model types, with and without maker mode. Within one mode the
// edits build on each other. Each case copies the image just before its own edit, so it is judged
// only on the bytes that edit changed.
TEST_F(SettingSheetsEdit, AValueEnteredOnEachSheetChangesOnlyItsOwnBytes)
{
    for (const bool maker : {false, true}) {
        for (int modelType = 0; modelType < 4; ++modelType) {
            StartAs(modelType, maker);
            for (const EditCase& c : Cases()) {
                if (c.maker != maker) {
                    continue;
                }
                SCOPED_TRACE(std::string(c.layout) + " model type " + std::to_string(modelType));
                cuiSheet* sheet = OpenFromTree(c.layout);
                ASSERT_NE(sheet, nullptr) << "the tree does not open the sheet";
                int col = 0;
                int row = 0;
                ASSERT_TRUE(Find(*sheet, c.cellId, c.index, col, row)) << CellNameOf(c.cellId);
                const std::string shown = sheet->PlanCell(col, row, false).text;
                // A copy taken before the edit; after, by contrast, is a reference to the live
                // working image.
                const cmcEeprom before = context->Main().Working();
                Edit(*sheet, col, row, c);
                const cmcEeprom& after = context->Main().Working();
                const std::set<int> owned(c.owned.begin(), c.owned.end());
                int changed = 0;
                for (int a = 0; a < after.Size(); ++a) {
                    if (after.GetByte(a) != before.GetByte(a)) {
                        ++changed;
                        EXPECT_EQ(owned.count(a), 1u) << "byte " << a << " changed too";
                    }
                }
                // An edit that changes no byte at all fails here, even though it touched nothing
                // outside owned.
                EXPECT_GT(changed, 0) << "nothing changed";
                EXPECT_TRUE(form->isEnabled());
                // Only typed values are checked for a changed display; list choices and drawn
                // characters are judged by their bytes alone.
                if (c.action == Action::Type) {
                    EXPECT_NE(sheet->PlanCell(col, row, false).text, shown);
                }
            }
        }
    }
}

// Checks how a typed value is packed into bytes. "1000" becomes 0x27 0x10, and "2.5" becomes 25:
// read with the lower address as the high byte, both are ten times the typed value. "1234" is
// packed as two digits per byte, 0x12 then 0x34.
TEST_F(SettingSheetsEdit, TypedValuesReachTheRadioImageAsTheRadioKeepsThem)
{
    StartAs(0, false);
    struct Typed {
        const char* layout;
        int cellId;
        const char* text;
        std::vector<int> bytes;
        std::vector<int> values;
    };
    const Typed cases[] = {
        {"GI_Sheet_Extended", CL_Exp_BeepFreq_Low, "1000", {40422, 40423}, {0x27, 0x10}},
        {"GI_Sheet_ScanComm", CL_ScanComm_StopTimer, "2.5", {40465}, {25}},
        {"GI_Sheet_Common", CL_Comm_UserPassword, "1234", {40412, 40413}, {0x12, 0x34}},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(t.layout);
        cuiSheet* sheet = OpenFromTree(t.layout);
        ASSERT_NE(sheet, nullptr);
        int col = 0;
        int row = 0;
        ASSERT_TRUE(Find(*sheet, t.cellId, 0, col, row));
        // Edit does not read owned here, so the byte list is left empty.
        Edit(*sheet, col, row, EditCase{t.layout, t.cellId, 0, Action::Type, t.text, {}});
        for (size_t i = 0; i < t.bytes.size(); ++i) {
            EXPECT_EQ(context->Main().Working().GetByte(t.bytes[i]), t.values[i]) << t.bytes[i];
        }
    }
}

TEST_F(SettingSheetsEdit, WithChannelScanListsOnAChannelJoinsAScanListInTheBitFieldEditor)
{
    // Scan settings: the channels' own scan lists switched on.
    int col = 0;
    int row = 0;
    cuiSheet* settings = FreshSheetWith("GI_Sheet_ScanComm", CL_ScanComm_ModeSlaveScan, col, row);
    ASSERT_NE(settings, nullptr);
    // Choose takes the next value in the list, which the next line requires to be "On".
    Edit(*settings, col, row, EditCase{"", CL_ScanComm_ModeSlaveScan, 0, Action::Choose, "", {}});
    ASSERT_EQ(settings->PlanCell(col, row, false).text, "On");

    // Bank 1: a frequency makes the first channel, then its scan lists.
    ASSERT_TRUE(ClickTreeNodeByLink("[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0"));
    cuiSheet* bank = form->Sheet();
    ASSERT_NE(bank, nullptr);
    // A frequency typed into the bank's first channel makes that channel, so datCh must then read
    // it as used.
    const int channel = BankFirstChannel(Working(), 0);
    ASSERT_TRUE(Find(*bank, CL_Mch_FreqR, channel, col, row));
    Edit(*bank, col, row, EditCase{"", CL_Mch_FreqR, channel, Action::Type, "450.0125", {}});
    ASSERT_TRUE(Find(*bank, CL_Mch_Scan, channel, col, row));
    datCh before(&Working());
    before.Read(ChannelKindOf(0), channel);
    ASSERT_TRUE(before.used);

    bank->SetCurrent(col, row);
    QTest::mouseClick(bank->GridControl()->viewport(), Qt::LeftButton, {}, bank->CellCentre(col, row));
    QTest::keyClick(bank->GridControl(), Qt::Key_Return);
    cuiFBitsR* editor = OpenWindow<cuiFBitsR>();
    ASSERT_NE(editor, nullptr) << "no bit-field editor opened";
    // The third scan list: bit column 3 of the editor's bit row.
    cuiSheet& bits = editor->Sheet();
    constexpr int kBitRow = 3;
    // Grid column 2n−1 for scan list n: 5 for the third list.
    const int column = 2 * 3 - 1;
    QTest::mouseClick(bits.GridControl()->viewport(), Qt::LeftButton, {}, bits.CellCentre(column, kBitRow));
    // Space toggles the bit under the cursor, and OK writes the result back to the channel.
    QTest::keyClick(bits.GridControl(), Qt::Key_Space);
    QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
    QTest::qWait(30);

    datCh after(&Working());
    after.Read(ChannelKindOf(0), channel);
    // Scan list 3 is bit 10 - 2 of the channel's membership.
    EXPECT_EQ(after.scanLists, before.scanLists ^ (1u << 8));
    EXPECT_NE(bank->PlanCell(col, row, false).text, "");
    EXPECT_TRUE(form->isEnabled());
}

// Six Space presses in a row refresh the menu states faster than the bus's queue drains.
// Afterwards the Edit menu must hold exactly one item.
TEST_F(SettingSheetsEdit, KeysFasterThanTheBusLeaveTheEditMenuOneNoCommandsItem)
{
    int col = 0;
    int row = 0;
    cuiSheet* sheet = FreshSheetWith("GI_Sheet_Common", CL_Comm_PwrOnPassword, col, row);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->GridControl()->viewport(), Qt::LeftButton, {}, sheet->CellCentre(col, row));
    // A held Space: every key asks the menu states again before the bus's
    // queue runs.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(sheet->GridControl(), Qt::Key_Space);
    }
    Settle();
    QMenu* edit = nullptr;
    // Accelerator marks are stripped before the compare. If several top-level entries match
    // "Edit", the last one is used.
    for (QAction* top : form->menuBar()->actions()) {
        if (top->text().remove('&') == "Edit") {
            edit = top->menu();
        }
    }
    ASSERT_NE(edit, nullptr);
    QStringList items;
    for (QAction* action : edit->actions()) {
        // Each item is listed with its hidden and disabled flags, joined with ", ". A second item,
        // or a "(No commands)" item that is hidden or enabled, would make the expected text fail.
        items << action->text() + (action->isVisible() ? "" : " (hidden)") + (action->isEnabled() ? "" : " (off)");
    }
    EXPECT_EQ(items.join(", ").toStdString(), "(No commands) (off)");
}

}  // namespace
