/*
 * Exercises cuiFSegText, the segment-text editor window that SegTextConv opens over an eight-byte
 * field padded with spaces. The fixture routes the owner cell's later requests back into
 * SegTextConv on the same field. A commit therefore shows up both in received and in the field.
 * The editor pairs a one-line memo with a picker sheet of character cells and a preview. The tests
 * check how it opens, how picker choices enter the memo, which ways of leaving store the text, the
 * memo's limits, and the preview drawing.
 */
#include "ui/qt/cuiFSegText.h"

#include "UiFixture.h"
#include "model/TextConverters.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

namespace {

class FSegTextTest : public UiTest {
protected:
    FSegTextTest()
    {
        route = [this](cmcCellCapsule& c) { return SegTextConv(env, c, field, false); };
    }
    void SetField(const std::string& text)
    {
        // Filled with spaces first, so a shorter text leaves the rest of the field blank, as Field
        // then shows.
        field.fill(' ');
        std::copy(text.begin(), text.end(), field.begin());
    }
    std::string Field() const { return std::string(field.begin(), field.end()); }
    // Opens the editor the way the segment-text converter does.
    cuiFSegText* Open(int key)
    {
        // key is either kExecute, which opens on the stored text, or a typed character that
        // replaces it.
        cmcCellCapsule c = OwnerRequest(key);
        SegTextConv(env, c, field, false);
        EXPECT_EQ(c.resultCode, cmcCellCapsule::kDropDownOpened);
        return OpenWindow<cuiFSegText>();
    }
    QPoint PickerCell(cuiFSegText& editor, int code)
    {
        cuiSheet& picker = editor.Picker();
        for (int r = 0; r < picker.RowCount(); ++r) {
            for (int col = 0; col < picker.ColCount(); ++col) {
                // A picker cell's index is the code it inserts, so the search goes by code. When
                // none matches, the test fails and (0,0) comes back.
                if (picker.CellAt(col, r).index == code) {
                    return {col, r};
                }
            }
        }
        ADD_FAILURE() << "no picker cell " << code;
        return {};
    }

    std::array<uint8_t, 8> field{};
};

TEST_F(FSegTextTest, EnterOpensOnTheWholeTextSelectedSoTypingReplacesIt)
{
    SetField("ABC");
    cuiFSegText* editor = Open(cmcCellCapsule::kExecute);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Memo().text(), "ABC");
    Shot(*editor, "fsegtext");
    QTest::keyClicks(&editor->Memo(), "XY");
    EXPECT_EQ(Field(), "ABC     ") << "nothing is stored while editing";
    QTest::keyClick(&editor->Memo(), Qt::Key_Return);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mode, cmcCellCapsule::kListChoice);
    EXPECT_EQ(received[0].input, "XY");
    // The committed text is padded with spaces to the field's eight bytes.
    EXPECT_EQ(Field(), "XY      ");
}

TEST_F(FSegTextTest, ATypedKeyOpensWithThatCharacterAndTheCaretBehindIt)
{
    SetField("ABC");
    cuiFSegText* editor = Open('Q');
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Memo().text(), "Q");
    QTest::keyClicks(&editor->Memo(), "R");
    EXPECT_EQ(editor->Memo().text(), "QR");
    EXPECT_EQ(editor->Text(), (std::vector<uint8_t>{'Q', 'R'}));
}

TEST_F(FSegTextTest, PickerCharactersGoInAtTheCaret)
{
    SetField("AC");
    cuiFSegText* editor = Open(cmcCellCapsule::kExecute);
    ASSERT_NE(editor, nullptr);
    QLineEdit& memo = editor->Memo();
    // The caret sits between A and C, so the picked character goes in there.
    memo.setCursorPosition(1);
    cuiSheet& picker = editor->Picker();
    cuiGrid* grid = picker.GridControl();
    const QPoint b = PickerCell(*editor, 'B');
    // A real double click: press and release, then the double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, picker.CellCentre(b.x(), b.y()));
    EXPECT_EQ(memo.text(), "AC") << "a single click only moves the picker's cursor";
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, picker.CellCentre(b.x(), b.y()));
    EXPECT_EQ(memo.text(), "ABC");
    // After B goes in, the caret sits behind it, at 2.
    EXPECT_EQ(memo.cursorPosition(), 2);
    EXPECT_EQ(editor->focusWidget(), &memo) << "the memo takes the focus back";
    // A user character goes in as its code; a typed displayable key as itself.
    const QPoint user = PickerCell(*editor, 17);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, picker.CellCentre(user.x(), user.y()));
    QTest::keyClick(grid, Qt::Key_Space);
    // Code 17 shows as %11, its value in hex, while Text keeps the raw code.
    EXPECT_EQ(memo.text(), "AB%11C");
    // A displayable key typed on the picker goes in at the caret, behind the 17.
    QTest::keyClick(grid, 'Z');
    EXPECT_EQ(memo.text(), "AB%11ZC");
    EXPECT_EQ(editor->Text(), (std::vector<uint8_t>{'A', 'B', 17, 'Z', 'C'}));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(field[2], 17);
    // field[2] holds the raw 17, followed by Z, C and space padding.
    EXPECT_EQ(Field().substr(3), "ZC   ");
}

TEST_F(FSegTextTest, EscapeAndBackspaceInThePickerOnlyHandTheFocusBackToTheMemo)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Backspace}) {
        SetField("AB");
        received.clear();
        QPointer<cuiFSegText> editor = Open(cmcCellCapsule::kExecute);
        ASSERT_NE(editor, nullptr);
        cuiGrid* grid = editor->Picker().GridControl();
        // The picker takes the focus, so the key is handled there and not in the memo.
        grid->setFocus();
        QTest::keyClick(grid, key);
        ASSERT_FALSE(editor.isNull()) << key << ": the editor stays open";
        EXPECT_TRUE(editor->isVisible()) << key;
        EXPECT_EQ(editor->focusWidget(), &editor->Memo()) << key;
        EXPECT_EQ(editor->Memo().text(), "AB") << key << ": the text is untouched";
        // Return in the memo must still commit once, which shows the editor stayed usable.
        QTest::keyClick(&editor->Memo(), Qt::Key_Return);
        EXPECT_EQ(received.size(), 1u) << key;
        FlushDeletes();
    }
}

TEST_F(FSegTextTest, EscapeCancelAndOwnerClosingDropTheTextLeavingCommitsIt)
{
    struct Case {
        const char* what;
        std::function<void(cuiFSegText&)> close;
        bool commits;
    };
    const Case cases[] = {
        {"Escape in the memo", [](cuiFSegText& e) { QTest::keyClick(&e.Memo(), Qt::Key_Escape); }, false},
        {"Cancel", [](cuiFSegText& e) { QTest::mouseClick(&e.CancelButton(), Qt::LeftButton); }, false},
        {"owner closes", [this](cuiFSegText&) { events.Send(EV_OwnerClosed, nullptr, cmcEvValue(&grid)); }, false},
        {"click elsewhere", [](cuiFSegText& e) { Deactivate(&e); }, true},
        {"commit edits", [this](cuiFSegText&) { events.Send(EV_CommitEdits, nullptr, 0); }, true},
        {"OK", [](cuiFSegText& e) { QTest::mouseClick(&e.OkButton(), Qt::LeftButton); }, true},
    };
    for (const Case& c : cases) {
        SetField("OLD");
        received.clear();
        QPointer<cuiFSegText> editor = Open(cmcCellCapsule::kExecute);
        ASSERT_NE(editor, nullptr) << c.what;
        QTest::keyClicks(&editor->Memo(), "NEW");
        c.close(*editor);
        // A deactivation after the case's own close must not add a second commit.
        Deactivate(editor);
        EXPECT_EQ(received.size(), c.commits ? 1u : 0u) << c.what;
        EXPECT_EQ(Field(), c.commits ? "NEW     " : "OLD     ") << c.what;
        FlushDeletes();
        EXPECT_EQ(editor, nullptr) << c.what;
    }
}

TEST_F(FSegTextTest, TheMemoTakesAtMost1024Characters)
{
    cuiFSegText* editor = Open(cmcCellCapsule::kExecute);
    ASSERT_NE(editor, nullptr);
    editor->Memo().setText(QString(1100, 'A'));
    EXPECT_EQ(editor->Memo().text().size(), 1024);
    // The two limits differ: 1100 characters become 1024 in the memo, but Text stops at 255 codes.
    EXPECT_EQ(editor->Text().size(), 255u) << "the codes stop at the longest segment text";
}

TEST_F(FSegTextTest, ThePreviewDrawsTheTextInTheSegmentFont)
{
    SetField("8");
    cuiFSegText* editor = Open(cmcCellCapsule::kExecute);
    ASSERT_NE(editor, nullptr);
    // The empty preview is grabbed first and kept, so the loop compares the same widget without
    // and with "8".
    const QImage empty = [&] {
        editor->Memo().setText("");
        return editor->Preview().grab().toImage();
    }();
    editor->Memo().setText("8");
    const QImage eight = editor->Preview().grab().toImage();
    // Counts the pixels that change once the 8 appears. More than 20 means segments were drawn.
    int differing = 0;
    for (int y = 0; y < eight.height(); ++y) {
        for (int x = 0; x < eight.width(); ++x) {
            differing += eight.pixel(x, y) != empty.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 20) << "an 8 lights every main segment";
    // The frame is black in both.
    EXPECT_EQ(QColor(empty.pixel(0, 0)), QColor(Qt::black));
}

}  // namespace
