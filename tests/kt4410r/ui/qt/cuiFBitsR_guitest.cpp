/*
 * Exercises cuiFBitsR, the bit-field editor window that the bit-set converter opens on Enter. The
 * fixture opens it by passing the owner cell's request to BitSetConv. It also sets route, so the
 * owner cell's later choice runs BitSetConv on the same value, which the test then reads. Toggle
 * clicks a bit cell and presses Space, and Shown renders a value through the converter. The cases
 * check the heading labels, where column 1 sits in the editor's value, which ways of leaving
 * commit or drop the edit, the error marks, and drawing.
 */
#include "ui/qt/cuiFBitsR.h"

#include "UiFixture.h"
#include "model/ListConverters.h"
#include "ui/qt/QtSegPainter.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QPushButton>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

class FBitsRTest : public UiTest {
protected:
    // Opens the editor the way the bit-set converter does, on Enter.
    cuiFBitsR* Open(int lo, int hi, int kind)
    {
        // Kept in members because route and Shown read them after Open has returned.
        lo_ = lo;
        hi_ = hi;
        kind_ = kind;
        // Later owner-cell requests, such as the choice sent on OK, run the converter again
        // against value. A nonzero return counts as a store.
        route = [this](cmcCellCapsule& c) { return BitSetConv(env, c, value, lo_, hi_, kind_, ""); };
        cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
        // The first call is made directly. Its result must say a drop-down opened, and the window
        // it opened is then looked up among the top-level widgets.
        BitSetConv(env, c, value, lo, hi, kind, "");
        EXPECT_EQ(c.resultCode, cmcCellCapsule::kDropDownOpened);
        return OpenWindow<cuiFBitsR>();
    }
    static constexpr int kHeadingRow = 1;
    static constexpr int kBitRow = 3;
    // Bit column k (from 1) of the sheet.
    static int Column(int k) { return 2 * k - 1; }
    static std::vector<std::string> Headings(cuiFBitsR& editor, int count)
    {
        std::vector<std::string> labels;
        for (int k = 1; k <= count; ++k) {
            labels.push_back(editor.Sheet().CellAt(Column(k), kHeadingRow).Caption());
        }
        return labels;
    }
    void Toggle(cuiFBitsR& editor, int k)
    {
        cuiSheet& sheet = editor.Sheet();
        // The click moves the sheet's cursor onto the bit and Space flips it. Neither step sends
        // anything to the owner.
        QTest::mouseClick(sheet.GridControl()->viewport(), Qt::LeftButton, {}, sheet.CellCentre(Column(k), kBitRow));
        QTest::keyClick(sheet.GridControl(), Qt::Key_Space);
    }
    std::string Shown(int v)
    {
        // Works on a copy, so rendering cannot change the value under test.
        int copy = v;
        cmcCellCapsule c;
        BitSetConv(env, c, copy, lo_, hi_, kind_, "");
        return c.output;
    }

    int value = 0;
    int lo_ = 1;
    int hi_ = 8;
    int kind_ = 0;
};

TEST_F(FBitsRTest, HeadingKindsLabelTheColumns)
{
    struct Case {
        int kind, first, last;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {6, 1, 8, {"B7", "B6", "B5", "B4", "B3", "B2", "B1", "B0"}},
        {3, 1, 11, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Z"}},
        {2, 9, 11, {"9", "0", "11"}},
        {1, 9, 12, {"9", "A", "B", "C"}},
        {4, 1, 3, {"A", "B", "C"}},
        {5, 1, 5, {"RMC", "GGA", "GLL", "GSA", "VTG"}},
        {0, 1, 3, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        for (int n = c.first; n <= c.last; ++n) {
            // n runs from first to last and picks its label by offset. For example, kind 2,
            // heading 10 is labels[1], "0".
            EXPECT_EQ(cuiFBitsR::HeadingLabel(c.kind, n, c.last), c.labels[static_cast<size_t>(n - c.first)])
                << "kind " << c.kind << " heading " << n;
        }
    }
    // And the sheet shows them over its bit columns.
    cuiFBitsR* editor = Open(1, 11, 3);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Headings(*editor, 11), cases[1].labels);
}

TEST_F(FBitsRTest, ToggledBitsGoBackThroughTheConverterOnlyOnOk)
{
    value = 0x400;  // element 0 of an 11-bit field: "1" set
    cuiFBitsR* editor = Open(1, 11, 3);
    ASSERT_NE(editor, nullptr);
    // 0x400 is bit 10, the top bit of 11. Shifted by 15 it lands on bit 25.
    EXPECT_EQ(editor->Value(), 0x400 << 15) << "column 1 is bit 25";
    Shot(*editor, "fbitsr");
    Toggle(*editor, 1);   // clears "1"
    Toggle(*editor, 11);  // sets "Z"
    EXPECT_EQ(value, 0x400) << "the editor leaves the value alone until OK";
    EXPECT_TRUE(received.empty());
    QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(received[0].command, 0);
    EXPECT_EQ(received[0].parentCellId, 1);
    // Clearing column 1 drops bit 10 and setting column 11 adds bit 0, so 0x400 becomes 0x001.
    EXPECT_EQ(value, 0x001);
    EXPECT_EQ(Shown(value), "__________Z\n");
    EXPECT_EQ(stores, 1);
}

// The built-in layout names popup menus of its own store: none of them may
// reach the main form's Edit menu, nor may the editor clear its status line.
TEST_F(FBitsRTest, TheEditorKeepsOutOfTheMainFormsMenusAndStatusLine)
{
    std::vector<int> heard;
    // The listener gets the vector through the user pointer and keeps every code it hears.
    const auto hear = [](void* user, const cmcEvMsg& msg) { static_cast<std::vector<int>*>(user)->push_back(msg.code); };
    events.Listen(hear, &heard);
    cuiFBitsR* editor = Open(1, 8, 0);
    ASSERT_NE(editor, nullptr);
    Toggle(*editor, 2);
    Toggle(*editor, 3);
    QTest::keyClick(editor->Sheet().GridControl(), Qt::Key_Left);
    QTest::keyClick(editor->Sheet().GridControl(), Qt::Key_F1);
    // Advancing the timer host lets deferred work run before the bus is checked.
    host.Advance(20);
    events.Unlisten(hear, &heard);
    for (const int code : {EV_BuildMenuItem, EV_ClearMenuItem, EV_RefreshMenu, EV_StatusText, EV_CellChanged}) {
        EXPECT_EQ(std::count(heard.begin(), heard.end(), code), 0) << "event " << code;
    }
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(FBitsRTest, EightBitFieldsKeepTheirTopBitAtColumnOne)
{
    value = 0x81;
    cuiFBitsR* editor = Open(1, 8, 6);
    ASSERT_NE(editor, nullptr);
    // 0x81 holds bits 7 and 0. A shift of 18 puts bit 7 on bit 25, the same place an 11-bit
    // field's top bit reaches with 15.
    EXPECT_EQ(editor->Value(), 0x81 << 18);
    Toggle(*editor, 2);
    QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
    // Column 2 is bit 6 of the 8-bit field, so 0x81 plus 0x40 gives 0xC1.
    EXPECT_EQ(value, 0xC1);
}

TEST_F(FBitsRTest, LeavingCommitsOnceCancelAndOwnerClosingDoNot)
{
    struct Case {
        const char* what;
        std::function<void(cuiFBitsR&)> close;
        bool commits;
    };
    const Case cases[] = {
        {"click elsewhere", [](cuiFBitsR& e) { Deactivate(&e); }, true},
        {"commit edits", [this](cuiFBitsR&) { events.Send(EV_CommitEdits, nullptr, 0); }, true},
        {"Enter", [](cuiFBitsR& e) { QTest::keyClick(e.Sheet().GridControl(), Qt::Key_Return); }, true},
        {"Cancel", [](cuiFBitsR& e) { QTest::mouseClick(&e.CancelButton(), Qt::LeftButton); }, false},
        {"Escape", [](cuiFBitsR& e) { QTest::keyClick(&e, Qt::Key_Escape); }, false},
        {"Escape on a bit", [](cuiFBitsR& e) { QTest::keyClick(e.Sheet().GridControl(), Qt::Key_Escape); }, false},
        {"owner closes", [this](cuiFBitsR&) { events.Send(EV_OwnerClosed, nullptr, cmcEvValue(&grid)); }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a zero value and an empty record, so nothing carries over from the
        // case before.
        value = 0;
        received.clear();
        QPointer<cuiFBitsR> editor = Open(1, 4, 0);
        ASSERT_NE(editor, nullptr) << c.what;
        Toggle(*editor, 3);
        c.close(*editor);
        // A second deactivation after the close must not commit again.
        Deactivate(editor);  // hiding loses activation: still only once
        EXPECT_EQ(received.size(), c.commits ? 1u : 0u) << c.what;
        EXPECT_EQ(value, c.commits ? 0x20 : 0) << c.what;
        FlushDeletes();
        // The QPointer becomes null only once the editor is deleted, so every way of leaving must
        // destroy it once deferred deletes have run.
        EXPECT_EQ(editor, nullptr) << c.what;
    }
}

TEST_F(FBitsRTest, AFourthSentenceMarksErrorsAndDisablesOk)
{
    cuiFBitsR* editor = Open(1, 5, 5);
    ASSERT_NE(editor, nullptr);
    for (int k = 1; k <= 3; ++k) {
        Toggle(*editor, k);
    }
    EXPECT_TRUE(editor->OkButton().isEnabled());
    // With kind 5, three set bits keep OK enabled, and setting a fourth disables it.
    Toggle(*editor, 4);
    EXPECT_FALSE(editor->OkButton().isEnabled());
    cmcCellCapsule probe;
    cmcCellObj cell;
    cell.cellId = cuiFBitsR::kFBitsCell;
    cell.index = 5;
    probe.cell = &cell;
    // The probe asks about bit cell 5 as the grid would. kError is set while four bits are on.
    editor->HandleCell(probe, false);
    EXPECT_NE(probe.flags & cmcCellCapsule::kError, 0);
    Toggle(*editor, 2);
    EXPECT_TRUE(editor->OkButton().isEnabled());
    // Cleared by hand, so the second probe can only show kError if the editor sets it again.
    probe.flags = 0;
    editor->HandleCell(probe, false);
    EXPECT_EQ(probe.flags & cmcCellCapsule::kError, 0);
}

// A value OK refuses (a fourth sentence) never reaches the owner, however
// the editor is left.
TEST_F(FBitsRTest, LeavingWhileOkIsDisabledCommitsNothing)
{
    struct Case {
        const char* what;
        std::function<void(cuiFBitsR&)> leave;
    };
    const Case cases[] = {
        {"click elsewhere", [](cuiFBitsR& e) { Deactivate(&e); }},
        {"commit edits", [this](cuiFBitsR&) { events.Send(EV_CommitEdits, nullptr, 0); }},
        {"Enter", [](cuiFBitsR& e) { QTest::keyClick(e.Sheet().GridControl(), Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        value = 0;
        received.clear();
        QPointer<cuiFBitsR> editor = Open(1, 5, 5);
        ASSERT_NE(editor, nullptr) << c.what;
        for (int k = 1; k <= 4; ++k) {
            Toggle(*editor, k);
        }
        ASSERT_FALSE(editor->OkButton().isEnabled()) << c.what;
        c.leave(*editor);
        Deactivate(editor);
        EXPECT_TRUE(received.empty()) << c.what;
        EXPECT_EQ(value, 0) << c.what;
        // Enter leaves the editor open while OK is disabled, so this case closes it with Cancel
        // before checking that it was deleted.
        if (std::string(c.what) == "Enter") {
            ASSERT_NE(editor, nullptr) << "Enter on a disabled OK leaves the editor open";
            QTest::mouseClick(&editor->CancelButton(), Qt::LeftButton);
        }
        FlushDeletes();
        EXPECT_EQ(editor, nullptr) << c.what;
    }
}

TEST_F(FBitsRTest, SetBitsShowTheirMarkWhenDrawn)
{
    value = 0x80;
    cuiFBitsR* editor = Open(1, 8, 0);
    ASSERT_NE(editor, nullptr);
    // The image only gives the painter a surface. The test checks the capsule's output, not the
    // pixels.
    QImage image(40, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    QtSegPainter canvas(painter, 0);
    cmcCellObj cell;
    cell.cellId = cuiFBitsR::kFBitsCell;
    const platform::Rect rect{0, 0, 20, 20};
    // In 0x80, column 1's bit is set, so drawing it reports "o". Column 2's bit is clear and
    // reports nothing.
    for (int k : {1, 2}) {
        cell.index = k;
        cmcCellCapsule c;
        c.cell = &cell;
        c.canvas = static_cast<SegPainter*>(&canvas);
        c.cellRect = &rect;
        editor->HandleCell(c, false);
        EXPECT_EQ(c.output, k == 1 ? "o" : "") << "column " << k;
    }
}

}  // namespace
