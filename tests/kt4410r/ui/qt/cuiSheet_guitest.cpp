/*
 * Exercises the sheet widget against SheetFixture's fake cell handler, which records requests in
 * handler.seen and can be steered per test through script and handler.marks. The SheetGui fixture
 * builds the sheet inside a holder widget from a style string and rows of cell mark-up, gives it
 * focus and an image list, and offers helpers for keys, clicks and the cursor position. Tests
 * cover painting, cursor movement, in-cell editing, selection ranges, drop-down choices, popup
 * menus and printing to a QPicture or QImage. Cells are addressed as (column, row) in grid
 * coordinates, while a request names a cell by category, id and loop index.
 */
#include "../SheetFixture.h"
#include "ui/qt/cuiCellEditor.h"
#include "ui/cuiCommandEnv.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiImageList.h"
#include "ui/qt/cuiMenuItem.h"
#include "ui/qt/cuiSheet.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A channel sheet: title, a fixed header row, four channel rows of a label, a
// frequency, a narrow flag with a joined unit cell, and a name; the fake
// handler renders every cell as its caption or "id/index".
const std::vector<std::string> kChannelSheet = {
    "{WH^(Color=clBtnFace)B}No.|{WH^(Color=clBtnFace)B}Receive|{WH^(Color=clBtnFace)B}Narrow|{WH(Color=clBtnFace)B}|{WH^(Color=clBtnFace)B}Name",
    ":(LoopFrom 4)",
    "{WH>(Color=clBtnFace)(%CT_Mch.CL_Mch_No[0])}\\(@ch0+1)|{SWH>(%CT_Mch.CL_Mch_FreqR[0])}|{SWH(%CT_Mch.CL_Mch_Nar[0])}|{TWH}kHz|{SWH(%CT_Mch.CL_Mch_Text[0])}",
    ":(LoopTo)",
};

class SheetGui : public SheetFixture {
protected:
    SheetGui()
    {
        // Ten 16x16 images in which only 8 (yellow) and 9 (red) differ from grey, so a test can
        // find them by pixel colour, as the error-mark check does with red.
        for (int i = 0; i < 10; ++i) {
            QPixmap image(16, 16);
            image.fill(i == 9 ? Qt::red : i == 8 ? Qt::yellow : Qt::gray);
            images.Add(image);
        }
        // An empty script answers 0, so tests that set none still get a handler that only records.
        handler.script = [this](cmcCellCapsule& c) { return script ? script(c) : 0; };
    }
    ~SheetGui() override
    {
        // The sheet sits inside holder, so it is reset first; deleting holder first would delete
        // its child widgets and leave the unique_ptr to delete the sheet a second time.
        sheet.reset();
        delete holder;
    }

    void Open(const std::string& style, const std::vector<std::string>& rows, bool framed = false)
    {
        UseLayout(style, rows, "{(Color=clWindow)(Font=,,clWindowText,-13,,,)}");
        holder = new QWidget;
        holder->resize(520, 260);
        // Only a framed sheet gets the owner capsule, which the drop-down test uses to report its
        // choice on the owner cell.
        sheet = std::make_unique<cuiSheet>(holder, env, framed ? &ownerCapsule : nullptr, 0, 0, "T", &images);
        sheet->SetFramed(framed);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet.get());
        if (framed) {
            // Without scroll bars the cursor wraps at the ends, which the drop-down test relies
            // on.
            sheet->GridControl()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            sheet->GridControl()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        sheet->Build();
        holder->show();
        // Activating the window and focusing the grid before processEvents lets key clicks reach
        // the grid and lets focus-driven updates run.
        QApplication::setActiveWindow(holder);
        sheet->GridControl()->setFocus();
        QApplication::processEvents();
    }
    QWidget* Viewport() { return sheet->GridControl()->viewport(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(sheet->GridControl(), key, mods);
    }
    void Click(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Viewport(), button, Qt::NoModifier, sheet->CellCentre(column, row));
    }
    std::pair<int, int> Cursor() const { return {sheet->CursorCol(), sheet->CursorRow()}; }
    // Keeps only the kTyped requests, the ones committed from the editor, in their order.
    std::vector<SeenRequest> Typed() const
    {
        std::vector<SeenRequest> out;
        for (const auto& s : handler.seen) {
            if (s.mode == cmcCellCapsule::kTyped) {
                out.push_back(s);
            }
        }
        return out;
    }

    cuiImageList images;
    std::function<int(cmcCellCapsule&)> script;
    cmcCellObj ownerCell;
    cmcCellCapsule ownerCapsule;
    QWidget* holder = nullptr;
    std::unique_ptr<cuiSheet> sheet;
};

TEST_F(SheetGui, RendersTitleHeaderCellsAndMarks)
{
    // Cell id 112 belongs to the Narrow column, so every Narrow cell answers an error.
    handler.marks = {{112, cmcCellCapsule::kError}};
    Open("(TitleString=Bank 1)(TitleColor=clNavy)(FixedRows=1)(FixedCols=1)", kChannelSheet);
    ASSERT_NE(sheet->TitleLabel(), nullptr);
    EXPECT_EQ(sheet->TitleLabel()->text(), "Bank 1");
    EXPECT_EQ(sheet->Grid().FixedRows(), 1);
    EXPECT_EQ(sheet->Grid().FixedCols(), 1);
    // The cursor starts on the first cell past the fixed row and column.
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    // Captions with "W" and "H" gave the columns and rows their size.
    EXPECT_GT(sheet->Grid().ColWidth(1), QFontMetrics(sheet->FontOf(sheet->CellAt(1, 0))).horizontalAdvance("Receive"));
    EXPECT_GT(sheet->Grid().RowHeight(2), 10);

    const QImage shot = holder->grab().toImage();
    // The whole holder is saved to a file for looking at by hand; no check reads it.
    shot.save("/tmp/sheet_guitest.png");
    const QImage grid = Viewport()->grab().toImage();
    // The cursor cell is filled with the highlight colour.
    const QRect cursor = sheet->GridControl()->GetCellRect(1, 1);
    EXPECT_EQ(grid.pixelColor(cursor.left() + 2, cursor.top() + 2), QApplication::palette().color(QPalette::Highlight));
    // The joined unit cell shares the highlight of its owner's run only on the
    // cursor's row... the narrow cell is not the cursor, so the unit is plain.
    const QRect unit = sheet->GridControl()->GetCellRect(3, 1);
    EXPECT_NE(grid.pixelColor(unit.left() + 1, unit.top() + 1), QApplication::palette().color(QPalette::Highlight));
    // The header has its bottom rule.
    const QRect head = sheet->GridControl()->GetCellRect(2, 0);
    EXPECT_EQ(grid.pixelColor(head.left() + 2, head.bottom()), QColor(0xFF, 0xFF, 0xFF));
    // The narrow cells answer an error: the red image sits after their text.
    const QRect nar = sheet->GridControl()->GetCellRect(2, 2);
    bool red = false;
    for (int x = nar.left(); x <= nar.right() && !red; ++x) {
        // Scanning a line three pixels above the cell's bottom, across its full width, finds the
        // red mark image wherever the text ends.
        red = grid.pixelColor(x, nar.bottom() - 3) == QColor(Qt::red);
    }
    EXPECT_TRUE(red);
    // The text shown is the handler's: "109/1" in the frequency cell of row 2.
    const cuiCellPaint paint = sheet->PlanCell(1, 2, true);
    EXPECT_EQ(paint.text, "109/1");
    int dark = 0;
    const QRect freq = sheet->GridControl()->GetCellRect(1, 2);
    for (int y = freq.top(); y <= freq.bottom(); ++y) {
        for (int x = freq.left(); x <= freq.right(); ++x) {
            // Counting dark pixels shows that some text was drawn, without depending on the font.
            dark += grid.pixelColor(x, y).lightness() < 100;
        }
    }
    EXPECT_GT(dark, 10);
}

TEST_F(SheetGui, KeysMoveTheCursorAndReachTheCell)
{
    Open("(FixedRows=1)", kChannelSheet);
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    // Down, then Right from (1,1), lands on the Narrow cell at (2,2).
    EXPECT_EQ(Cursor(), std::make_pair(2, 2));
    // The unit cell cannot be selected: Right skips it.
    Key(Qt::Key_Right);
    EXPECT_EQ(Cursor(), std::make_pair(4, 2));
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Cursor(), std::make_pair(4, 2));
    Key(Qt::Key_Right);
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    Key(Qt::Key_Space);
    Key(Qt::Key_Backspace);
    QTest::keyClicks(sheet->GridControl(), "7a");
    std::vector<int> commands;
    for (const auto& s : handler.seen) {
        // Every request names the Name cell of row 2 (id 116, index 1), so neither Ctrl+Up nor
        // Right at the last column moved the cursor.
        EXPECT_EQ(s.cell, (cmcCellIdentity{2, 116, 1}));
        commands.push_back(s.command);
    }
    // Return, Space and Backspace arrive as 13, 32 and 8, and the typed text as its characters, in
    // the order pressed.
    EXPECT_EQ(commands, (std::vector<int>{0x2700, 0x7100, 13, 32, 8, '7', 'a'}));
}

TEST_F(SheetGui, TypingOpensTheEditorWhichCommitsOnEnterAndLosesOnEscape)
{
    // For a digit the script returns 2, with that digit as output and selection start 1, which
    // opens the editor holding the digit; any other key gets 0.
    script = [](cmcCellCapsule& c) {
        if (c.command >= '0' && c.command <= '9') {
            c.output = std::string(1, static_cast<char>(c.command));
            c.selectionStart = 1;
            return 2;
        }
        return 0;
    };
    Open("(FixedRows=1)", kChannelSheet);
    QTest::keyClick(sheet->GridControl(), '4');
    ASSERT_TRUE(sheet->Editor());
    EXPECT_TRUE(sheet->Editor()->isVisible());
    EXPECT_EQ(sheet->Editor()->text(), "4");
    EXPECT_TRUE(sheet->Editor()->hasFocus());
    QTest::keyClicks(sheet->Editor(), "46.5");
    QTest::keyClick(sheet->Editor(), Qt::Key_Return);
    EXPECT_FALSE(sheet->Editor()->isVisible());
    ASSERT_EQ(Typed().size(), 1u);
    // The editor held "4" and the typed keys were added after it, so "4" + "46.5" = "446.5"; the
    // request names the cursor cell, frequency id 109 at index 0.
    EXPECT_EQ(Typed()[0].input, "446.5");
    EXPECT_EQ(Typed()[0].cell, (cmcCellIdentity{2, 109, 0}));
    EXPECT_TRUE(sheet->GridControl()->hasFocus());

    QTest::keyClick(sheet->GridControl(), '9');
    QTest::keyClicks(sheet->Editor(), "99");
    // Escape closes the editor without sending a request, so there is still one typed request.
    QTest::keyClick(sheet->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->Editor()->isVisible());
    EXPECT_EQ(Typed().size(), 1u);

    // At most 1024 characters.
    QTest::keyClick(sheet->GridControl(), '1');
    // The editor caps its text at 1024 characters, so setting 1500 keeps the first 1024.
    sheet->Editor()->setText(QString(1500, 'x'));
    EXPECT_EQ(sheet->Editor()->text().size(), 1024);

    // Clicking another cell commits to the edited one and moves there.
    Click(4, 3);
    // The click commits the 1024 characters to the frequency cell before the cursor leaves it.
    ASSERT_EQ(Typed().size(), 2u);
    EXPECT_EQ(Typed()[1].input.size(), 1024u);
    EXPECT_EQ(Typed()[1].cell, (cmcCellIdentity{2, 109, 0}));
    EXPECT_EQ(Cursor(), std::make_pair(4, 3));
}

TEST_F(SheetGui, ClicksMoveTheCursorAndDoubleClicksExecute)
{
    Open("(FixedRows=1)", kChannelSheet);
    Click(2, 3);
    EXPECT_EQ(Cursor(), std::make_pair(2, 3));
    // A click on the joined unit cell goes to the narrow cell of its row.
    Click(3, 2);
    EXPECT_EQ(Cursor(), std::make_pair(2, 2));
    // Headers and labels do not take the cursor, not even with the right button.
    Click(0, 4);
    Click(0, 4, Qt::RightButton);
    EXPECT_EQ(Cursor(), std::make_pair(2, 2));
    // Clicks that only move the cursor, or that land on fixed cells, send the handler nothing.
    EXPECT_TRUE(handler.seen.empty());
    // A double click is the first thing the handler hears, as one kDoubleClick request.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, sheet->CellCentre(2, 2));
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].command, cmcCellCapsule::kDoubleClick);
}

TEST_F(SheetGui, ShiftArrowsSelectLinesAndTheCapsuleCarriesTheRange)
{
    Open("(FixedRows=1)(FixedCols=1)(MultiSelect=Line)", kChannelSheet);
    // From row 1, two Shift+Down steps reach row 3 and highlight rows 1 to 3 across the whole
    // line.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(sheet->SelectionActive());
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(sheet->IsHighlighted(4, r)) << r;
    }
    EXPECT_FALSE(sheet->IsHighlighted(4, 4));
    Key(Qt::Key_Space);
    ASSERT_EQ(handler.seen.size(), 1u);
    // The range is given in loop indices: grid rows 1 to 3 are indices 0 to 2.
    EXPECT_EQ(handler.seen[0].rangeFirst, 0);
    EXPECT_EQ(handler.seen[0].rangeLast, 2);
    // Sending the command ends the selection.
    EXPECT_FALSE(sheet->SelectionActive());
}

TEST_F(SheetGui, ADropDownReportsItsChoiceAndHides)
{
    // The choice must be reported on this owner cell, {2, 112, 3}.
    ownerCell.category = 2;
    ownerCell.cellId = 112;
    ownerCell.index = 3;
    ownerCapsule.cell = &ownerCell;
    Open("", {"{SWH(%.Flex0[0])}Wide", "{SWH(%.Flex0[1])}Narrow"}, true);
    // Typing a letter in a drop-down sends no request.
    QTest::keyClicks(sheet->GridControl(), "w");
    EXPECT_TRUE(handler.seen.empty());
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // From row 0, the first Down reaches row 1 and the second wraps to row 0; the Up after it
    // wraps to the last row, Narrow.
    EXPECT_EQ(Cursor(), std::make_pair(0, 0)) << "wraps without scroll bars";
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].mode, cmcCellCapsule::kListChoice);
    // The choice is reported on the owner cell, with the chosen line's own cell as parentCell; its
    // index 1 matches Flex0[1] of the second line.
    EXPECT_EQ(handler.seen[0].cell, (cmcCellIdentity{2, 112, 3}));
    EXPECT_EQ(handler.seen[0].parentCell, (cmcCellIdentity{cmcCellObj::kNoCategory, 1, 1}));
    // Choosing a line hides the drop-down's holder.
    EXPECT_FALSE(holder->isVisible());
}

TEST_F(SheetGui, CommitEditsAndClosingWithAnOpenEditor)
{
    script = [](cmcCellCapsule& c) {
        // Every request gets output "12", but only '1' opens the editor, which then holds "12".
        c.output = "12";
        return c.command == '1' ? 2 : 0;
    };
    Open("(FixedRows=1)", kChannelSheet);
    QTest::keyClick(sheet->GridControl(), '1');
    // EV_CommitEdits commits the open editor's text without a key press.
    bus.Send(EV_CommitEdits, nullptr, 0);
    ASSERT_EQ(Typed().size(), 1u);
    EXPECT_EQ(Typed()[0].input, "12");

    QTest::keyClick(sheet->GridControl(), '1');
    ASSERT_TRUE(sheet->Editor()->isVisible());
    intptr_t closed = 0;
    // hear writes the event's value into the intptr_t passed as user data, and does so only for
    // EV_OwnerClosed.
    auto hear = [](void* user, const cmcEvMsg& m) {
        if (m.code == EV_OwnerClosed) {
            *static_cast<intptr_t*>(user) = m.value;
        }
    };
    bus.Listen(hear, &closed);
    // The expected value is that of the grid's viewport widget, taken before the sheet is
    // destroyed.
    const intptr_t grid = cmcEvValue(sheet->GridControl()->viewport());
    sheet.reset();
    // Processing events lets anything posted during destruction arrive before the check.
    QApplication::processEvents();
    EXPECT_EQ(closed, grid);
    // closed lives in this test's stack frame, so the listener must be removed before the test
    // returns.
    bus.Unlisten(hear, &closed);
}

TEST_F(SheetGui, NaturalSizeShowsEveryColumnAndRow)
{
    Open("(FixedRows=1)", kChannelSheet);
    // Sized to its natural width and height, the grid must show its last column and its last row.
    holder->resize(sheet->NaturalWidth(), sheet->NaturalHeight());
    QApplication::processEvents();
    EXPECT_EQ(sheet->Grid().LastVisibleCol(), sheet->ColCount() - 1);
    EXPECT_EQ(sheet->Grid().LastVisibleRow(), sheet->RowCount() - 1);
}

}  // namespace

namespace {

TEST_F(SheetGui, TheCellsPopupMenuActsOnTheCursorCell)
{
    // This sheet uses its own overlay: a popup menu name on the frequency cell only, and a popup
    // body with Copy and Paste lines.
    UseOverlay({{"T_Style", {""}},
                {"T_BasicCell", {"{(Color=clWindow)}"}},
                {"T_Cells", {"{SWH(PopupMenu=PM_Ch)(%CT_Mch.CL_Mch_FreqR[0])}|{SWH(%CT_Mch.CL_Mch_Nar[0])}", "#"}},
                {"PM_Ch_BasicCell", {"{(%CT_PopupMenu.)}"}},
                {"PM_Ch_Body", {" {(%.CL_PMenu_Copy)}Copy", " {(%.CL_PMenu_Paste)}Paste", "#"}}});
    std::vector<int> stateQuestions;
    // The command env's state handler records the id of each cell it is asked about and answers 0;
    // no check reads the list.
    cuiCommandEnv commands{texts, markup, [&](cmcCellCapsule& c) {
                               stateQuestions.push_back(c.cell ? c.cell->cellId : -1);
                               return 0;
                           },
                           &bus};
    // Built by hand rather than through Open, because the layout comes from the overlay and env
    // needs its command env first.
    env.commands = &commands;
    holder = new QWidget;
    holder->resize(300, 120);
    sheet = std::make_unique<cuiSheet>(holder, env, nullptr, 0, 0, "T", &images);
    sheet->resize(300, 120);
    sheet->Build();
    holder->show();
    QApplication::setActiveWindow(holder);
    sheet->GridControl()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(sheet->GridControl()->hasFocus());

    // Focus brought the cursor cell's popup up to date.
    ASSERT_EQ(sheet->PopupMenu()->actions().size(), 2);
    EXPECT_EQ(sheet->PopupMenu()->actions()[0]->text(), "Copy");
    // The edit menu's copies ask for the cell the popup belongs to.
    const cmcEvAns* answer = bus.Ask(EV_AskPopupCell, static_cast<QObject*>(sheet->PopupMenu()), 0);
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->Item<cmcCellObj>(), nullptr);
    EXPECT_EQ(answer->Item<cmcCellObj>()->cellId, 109);

    // Triggering Paste sends a request on the cursor cell that carries an edit event and command
    // 0.
    sheet->PopupMenu()->actions()[1]->trigger();
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_EQ(handler.seen[0].editEvent, 82);
    EXPECT_EQ(handler.seen[0].command, 0);
    EXPECT_EQ(handler.seen[0].cell, (cmcCellIdentity{2, 109, 0}));

    // A cell without a popup name keeps the menu; leaving the grid drops it.
    Key(Qt::Key_Right);
    EXPECT_EQ(sheet->PopupMenu()->actions().size(), 2);
    sheet->GridControl()->clearFocus();
    QApplication::processEvents();
    EXPECT_TRUE(sheet->PopupMenu()->actions().isEmpty());
}

}  // namespace

namespace {

TEST_F(SheetGui, APrintedBlockPaintsOnlyItsOwnCells)
{
    std::vector<std::string> rows;
    for (int r = 0; r < 40; ++r) {
        // Forty rows of a grey label cell and a text cell, so that one row is a small part of the
        // whole sheet.
        rows.push_back("{WH(Color=clBtnFace)}Row " + std::to_string(r) + "|{WH}Text " + std::to_string(r));
    }
    UseLayout("", rows, "{(Color=clWindow)(Font=,,clWindowText,-13,,,)}");
    holder = new QWidget;
    sheet = std::make_unique<cuiSheet>(holder, env, nullptr, 0, 0, "T", &images);
    // Set before Build, so that the sheet is built for this printer setting.
    sheet->SetPrinter(240);
    sheet->Build();
    ASSERT_EQ(sheet->RowCount(), 40);
    // record replays one paint call into a QPicture, whose size grows with what was painted.
    const auto record = [&](const std::function<void(QPainter&)>& paint) {
        QPicture picture;
        QPainter painter(&picture);
        paint(painter);
        painter.end();
        return picture;
    };
    const QPicture all = record([&](QPainter& p) { sheet->PaintAll(p); });
    // Paints two cells of row 7, columns 0 and 1, the same cells that the row rectangle below
    // unites. Forty rows against one means 20 times the block's recording must still be smaller
    // than the whole sheet's.
    const QPicture one = record([&](QPainter& p) { sheet->PaintCells(p, 0, 7, 2, 1); });
    // What a printer records grows with the cells painted, not with the sheet.
    EXPECT_LT(one.size() * 20, all.size());

    // And the row comes out as the whole sheet paints it.
    QImage whole(sheet->Grid().TotalWidth(), sheet->Grid().TotalHeight(), QImage::Format_RGB32);
    // block starts as a copy of whole, and both are filled white before drawing, so they start out
    // the same.
    QImage block = whole;
    whole.fill(Qt::white);
    block.fill(Qt::white);
    QPainter(&whole).drawPicture(0, 0, all);
    QPainter(&block).drawPicture(0, 0, one);
    const QRect row = sheet->GridControl()->GetCellRect(0, 7).united(sheet->GridControl()->GetCellRect(1, 7));
    // Pixel for pixel, the block's row must match the same row in the whole sheet.
    EXPECT_EQ(whole.copy(row), block.copy(row));
    EXPECT_EQ(block.pixelColor(row.left() + 1, row.bottom() + 3), QColor(Qt::white)) << "nothing below the block";
}

TEST_F(SheetGui, APrintedSheetShowsGreyHeadersAndDrawnMarks)
{
    handler.marks = {{109, cmcCellCapsule::kError}};
    UseLayout("", {"{WH(Color=clBtnFace)}Header|{WH}Plain", "{SWH(%CT_Mch.CL_Mch_FreqR[0])}|{WH}x"},
              "{(Color=clWindow)(Font=,,clWindowText,-13,,,)}");
    holder = new QWidget;
    sheet = std::make_unique<cuiSheet>(holder, env, nullptr, 0, 0, "T", &images);
    sheet->SetPrinter(240);
    sheet->Build();
    // This printer setting gives a print scale of 2.
    EXPECT_EQ(sheet->PrintScale(), 2);
    QImage page(sheet->Grid().TotalWidth(), sheet->Grid().TotalHeight(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    sheet->PaintAll(painter);
    painter.end();
    page.save("/tmp/sheet_printed_guitest.png");

    const QRect head = sheet->GridControl()->GetCellRect(0, 0);
    // A header coloured clBtnFace prints as dark grey 0x606060, while a plain cell stays white.
    EXPECT_EQ(page.pixelColor(head.left() + 1, head.top() + 1), QColor(0x60, 0x60, 0x60));
    const QRect plain = sheet->GridControl()->GetCellRect(1, 0);
    EXPECT_EQ(page.pixelColor(plain.left() + 1, plain.top() + 1), QColor(Qt::white));
    // The error cross is black, in the lower half of the frequency cell.
    const QRect freq = sheet->GridControl()->GetCellRect(0, 1);
    int black = 0;
    // Only the lower half of the cell is scanned, where the cross is drawn.
    for (int y = freq.top() + freq.height() / 2; y <= freq.bottom(); ++y) {
        for (int x = freq.left(); x <= freq.right(); ++x) {
            black += page.pixelColor(x, y) == QColor(Qt::black);
        }
    }
    EXPECT_GT(black, 4);
}

}  // namespace
