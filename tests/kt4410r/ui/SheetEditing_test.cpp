/*
 * Drives the in-place editor of a built TestSheet through keys, clicks, the bus and the answer
 * callback. The tests check when it opens, what text and selection it shows, and when an edit
 * reaches the handler as a commit. The fixture lays out two rows of two captioned cells, and its
 * script answers 2 to a typed digit, giving the digit as the editor text. Commits are the
 * handler's notified requests in typed mode.
 */
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

// The in-place editor's life: opening, committing, losing the edit.
using Core = cuiSheetCore;

class Editing : public SheetFixture {
protected:
    void SetUp() override
    {
        UseLayout("", {"{SWH}alpha|{SWH}beta", "{SWH}gamma|{SWH}delta"});
        // A typed digit starts editing with the digit and the caret behind it.
        handler.script = [](cmcCellCapsule& c) {
            if (c.command >= '0' && c.command <= '9') {
                c.output = std::string(1, static_cast<char>(c.command));
                c.selectionStart = 1;
                // Answering 2 with an output opens the editor on that text in these tests;
                // answering 0 leaves it closed.
                return 2;
            }
            return 0;
        };
        sheet = Built();
    }
    // Keeps only typed-mode requests, the form a committed edit takes. The key press that opened
    // the editor is recorded too, but in another mode.
    std::vector<SeenRequest> Commits() const
    {
        std::vector<SeenRequest> out;
        for (const auto& s : handler.seen) {
            if (s.mode == cmcCellCapsule::kTyped) {
                out.push_back(s);
            }
        }
        return out;
    }
    std::unique_ptr<TestSheet> sheet;
};

TEST_F(Editing, ATypedKeyOpensTheEditorAndEnterCommitsTheText)
{
    sheet->GridKeyPress('4');
    ASSERT_TRUE(sheet->editorShown);
    EXPECT_EQ(sheet->editorText, "4");
    // Start 1 and length 0 put the caret just after the typed digit with nothing selected.
    EXPECT_EQ(sheet->editorSel, std::make_pair(1, 0));
    // The editor covers the cell, one text line high at the top.
    const platform::Rect cell = sheet->Grid().CellRect(0, 0);
    EXPECT_EQ(sheet->editorRect.left, cell.left);
    EXPECT_EQ(sheet->editorRect.width, cell.width);
    // 14 is one line high by TestSheet's MeasureLine.
    EXPECT_EQ(sheet->editorRect.height, 14);
    sheet->editorText = "45";
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyReturn, 0));
    EXPECT_FALSE(sheet->editorShown);
    const auto commits = Commits();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].input, "45");
    // A commit carries the editor's text as its input, command 0, and the edited cell, not the
    // cursor's new cell.
    EXPECT_EQ(commits[0].command, 0);
    EXPECT_EQ(commits[0].caption, "alpha");
}

// A cell its handler renders disabled is shown grey and takes no key, click
// or commit; the help key still reaches it, and once the handler answers it
// enabled again it edits as before.
TEST_F(Editing, ADisabledCellTakesNoInputButItsHelpKey)
{
    // Cells of the handler (a caption alone is never asked).
    sheet->CellAt(0, 0).cellId = 100;
    sheet->CellAt(1, 0).cellId = 101;
    // disabled is matched by caption during render, so alpha turns disabled and beta gives the
    // enabled colour to compare with.
    handler.disabled.insert("alpha");
    const uint32_t enabledColour = sheet->PlanCell(1, 0, false).font.colour;
    EXPECT_NE(sheet->PlanCell(0, 0, false).font.colour, enabledColour);
    // Four ways to change alpha: a typed digit, the execute key, a double click inside it and a
    // direct SendCommand with text. None may reach the handler or open the editor.
    sheet->GridKeyPress('4');
    sheet->GridKeyPress(cmcCellCapsule::kExecute);
    const platform::Rect r = sheet->Grid().CellRect(0, 0);
    sheet->GridDblClick(r.left + 1, r.top + 1);
    const std::string text = "45";
    sheet->SendCommand(0, 0, 0, 0, &text);
    EXPECT_FALSE(sheet->editorShown);
    EXPECT_TRUE(handler.seen.empty()) << "the handler was asked to change it";
    EXPECT_TRUE(sheet->GridKeyDown(Core::kKeyF1, 0));
    ASSERT_EQ(handler.seen.size(), 1u);
    // F1 reaches the handler with its key code shifted up one byte as the command.
    EXPECT_EQ(handler.seen[0].command, Core::kKeyF1 * 256);

    handler.disabled.clear();
    // Clearing disabled takes effect at the next render, without rebuilding the sheet.
    EXPECT_EQ(sheet->PlanCell(0, 0, false).font.colour, enabledColour);
    sheet->GridKeyPress('4');
    EXPECT_TRUE(sheet->editorShown);
}

TEST_F(Editing, EscapeLosesTheEditAndDownCommitsThenMoves)
{
    sheet->GridKeyPress('1');
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyEscape, 0));
    EXPECT_FALSE(sheet->editorShown);
    // A later EditorExit after Escape must not commit the discarded text.
    sheet->EditorExit();
    EXPECT_TRUE(Commits().empty());

    sheet->GridKeyPress('2');
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyDown, 0));
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].caption, "alpha");
    EXPECT_EQ(At(*sheet), "gamma");
    // EditorKeyDown returns false for a plain letter, which it leaves to the editor.
    EXPECT_FALSE(sheet->EditorKeyDown('A', 0));
}

TEST_F(Editing, ClickingAnotherCellCommitsToTheEditedCell)
{
    sheet->GridKeyPress('3');
    sheet->editorText = "38";
    const platform::Rect r = sheet->Grid().CellRect(1, 1);
    // Pressing another cell commits to alpha, the edited cell, before the cursor lands on delta.
    sheet->GridPress(Core::kLeftButton, r.left + 1, r.top + 1);
    const auto commits = Commits();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].caption, "alpha");
    EXPECT_EQ(commits[0].input, "38");
    EXPECT_EQ(At(*sheet), "delta");
}

TEST_F(Editing, CommitEditsOnTheBusCommitsAndLongTextsAreCut)
{
    // A 1500-character answer is cut to kEditorMaxLength in the editor, and the cut text is what
    // the commit sends.
    handler.script = [](cmcCellCapsule& c) {
        c.output = std::string(1500, 'x');
        return 2;
    };
    sheet->GridKeyPress('5');
    EXPECT_EQ(sheet->editorText.size(), static_cast<size_t>(cuiSheetEditing::kEditorMaxLength));
    handler.script = nullptr;
    // EV_CommitEdits on the bus commits the open editor and closes it without any key.
    bus.Send(EV_CommitEdits, nullptr, 0);
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].input.size(), static_cast<size_t>(cuiSheetEditing::kEditorMaxLength));
    EXPECT_FALSE(sheet->editorShown);
}

TEST_F(Editing, TheAnswerCallbackOpensTheEditorOnlyOnTheCursorCell)
{
    cmcCellCapsule capsule;
    // The capsule is for a cell other than the cursor cell, so its answer must not open the
    // editor.
    sheet->FillCapsule(1, 1, capsule);
    capsule.output = "far";
    capsule.answer(capsule.answerContext, capsule, 0);
    EXPECT_FALSE(sheet->editorShown);
    sheet->FillCapsule(0, 0, capsule);
    capsule.output = "here";
    capsule.answer(capsule.answerContext, capsule, 0);
    EXPECT_TRUE(sheet->editorShown);
    EXPECT_EQ(sheet->editorText, "here");
}

TEST_F(Editing, PageKeysCommitAndThenMoveTheGridCursor)
{
    sheet->GridKeyPress('6');
    ASSERT_TRUE(sheet->editorShown);
    // The next-page key commits first, then moves the cursor; with two rows it ends on gamma.
    EXPECT_TRUE(sheet->EditorKeyDown(Core::kKeyNext, 0));
    ASSERT_EQ(Commits().size(), 1u);
    EXPECT_EQ(Commits()[0].caption, "alpha");
    EXPECT_EQ(At(*sheet), "gamma");
}

// A view may report the editor's exit while it hides the editor (a focus
// change on the way); Escape must still lose the edit.
class ExitOnHideSheet : public TestSheet {
public:
    using TestSheet::TestSheet;
    // EditorExit is called while the editor is still shown. hiding stops a nested HideEditor from
    // calling EditorExit again.
    void HideEditor() override
    {
        if (editorShown && !hiding) {
            hiding = true;
            EditorExit();
            hiding = false;
        }
        TestSheet::HideEditor();
    }
    bool hiding = false;
};

TEST_F(Editing, EscapeLosesTheEditWhenTheViewReportsAnExitWhileHiding)
{
    ExitOnHideSheet view(env, nullptr, 0, 0, "T");
    view.SetGridHandle(&gridToken);
    view.Grid().SetClientSize(2000, 2000);
    view.Build();
    view.GridKeyPress('7');
    ASSERT_TRUE(view.editorShown);
    EXPECT_TRUE(view.EditorKeyDown(Core::kKeyEscape, 0));
    EXPECT_FALSE(view.editorShown);
    // Escape must still discard: no commit, though EditorExit ran while the editor was being
    // hidden.
    EXPECT_TRUE(Commits().empty());
}

}  // namespace
