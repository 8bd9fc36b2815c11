// The windows a cell opens (a drop-down list, the bit-field editor, the
// segment-text editor) ended in every way a user or the program ends them,
// in the main form over the shipped files: what cancels leaves the working
// image as it was, what commits changes the cell's own bytes and no others,
// and every ending closes the window.
#include "ShippedMainForm.h"
#include "core/cmcEeprom.h"
#include "core/cmcEvMan.h"
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "ui/qt/cuiFBitsR.h"
#include "ui/qt/cuiFSegText.h"
#include "ui/qt/cuiFlector.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiOwnedWindow.h"
#include "ui/qt/cuiSheet.h"

#include <QTest>

#include <functional>
#include <set>

namespace {

struct WindowKind {
    const char* what;
    const char* layout;
    int cellId;
    int index;
    std::vector<int> owned;  // the bytes a commit may change
    bool listOnly;           // a list commits only by a choice (Enter)
    std::function<void(QWidget& focus)> change;
};

enum class End { Escape, OwnerCloses, Leave, CommitEdits, Enter };

struct Ending {
    End end;
    const char* what;
};

std::vector<int> RecordBytes(int kind, int index)
{
    const ImageArea area = ListKindArea(kind);
    std::vector<int> bytes;
    for (int a = area.At(index); a < area.At(index) + area.stride; ++a) {
        bytes.push_back(a);
    }
    return bytes;
}

const std::vector<WindowKind>& Kinds()
{
    static const std::vector<WindowKind> kinds = {
        {"list", "GI_Sheet_5Tone_Tx", CL_5TTx_Update, 0, RecordBytes(LK_TxCode, 0), true,
         [](QWidget& focus) {
             // Vertical lists move down, lists of one row to the right.
             QTest::keyClick(&focus, Qt::Key_Down);
             QTest::keyClick(&focus, Qt::Key_Right);
         }},
        {"bit-field editor", "GI_Sheet_5Tone_Tx", CL_5TTx_InputDigit, 0, RecordBytes(LK_TxCode, 0), false,
         [](QWidget& focus) { QTest::keyClick(&focus, Qt::Key_Space); }},
        {"segment-text editor", "GI_Sheet_KeyDisp", CL_KDisp_OpeningText, 0, {41710, 41711, 41712, 41713, 41714,
                                                                              41715, 41716, 41717},
         false, [](QWidget& focus) {
             // Another text each time, so that every commit changes the bytes.
             static int n = 0;
             QTest::keyClicks(&focus, QString("AB%1").arg(++n % 10));
         }},
    };
    return kinds;
}

class OwnedWindows : public ShippedMainForm {
protected:
    // The cell clicked and Enter pressed on it, as a user opens its window.
    cuiOwnedWindow* Open(cuiSheet& sheet, int col, int row)
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        sheet.SetCurrent(col, row);
        QTest::mouseClick(sheet.GridControl()->viewport(), Qt::LeftButton, {}, sheet.CellCentre(col, row));
        QTest::keyClick(sheet.GridControl(), Qt::Key_Return);
        return OpenWindow<cuiOwnedWindow>();
    }

    void EndIt(cuiOwnedWindow& window, QWidget& focus, const cuiSheet& sheet, End end)
    {
        switch (end) {
        case End::Escape:
            QTest::keyClick(&focus, Qt::Key_Escape);
            break;
        case End::OwnerCloses:
            context->Main().Events().Send(EV_OwnerClosed, nullptr, cmcEvValue(sheet.GridControl()->viewport()));
            break;
        case End::Leave: {
            QEvent away(QEvent::WindowDeactivate);
            QApplication::sendEvent(&window, &away);
            break;
        }
        case End::CommitEdits:
            context->Main().Events().Send(EV_CommitEdits, nullptr, 0);
            break;
        case End::Enter:
            QTest::keyClick(&focus, Qt::Key_Return);
            break;
        }
    }
};

TEST_F(OwnedWindows, CancelLeavesTheImageCommitChangesOnlyTheCellsBytesAndEveryEndingCloses)
{
    const Ending endings[] = {{End::Escape, "Escape"},
                              {End::OwnerCloses, "owner sheet closes"},
                              {End::Leave, "another window in front"},
                              {End::CommitEdits, "commit edits"},
                              {End::Enter, "Enter"}};
    StartAs(1, false);  // a model type with five-tone codes
    for (const WindowKind& kind : Kinds()) {
        for (const Ending& ending : endings) {
            SCOPED_TRACE(std::string(kind.what) + ", " + ending.what);
            cuiSheet* sheet = OpenFromTree(kind.layout);
            ASSERT_NE(sheet, nullptr) << kind.layout;
            int col = 0;
            int row = 0;
            ASSERT_TRUE(Find(*sheet, kind.cellId, kind.index, col, row));
            const cmcEeprom before = Working();
            QPointer<cuiOwnedWindow> window = Open(*sheet, col, row);
            ASSERT_NE(window, nullptr) << "Enter opened no window";
            QWidget* focus = window->focusWidget();
            ASSERT_NE(focus, nullptr);
            kind.change(*focus);
            EXPECT_EQ(Working().Size(), before.Size());
            EndIt(*window, *focus, *sheet, ending.end);
            Settle();
            EXPECT_EQ(window, nullptr) << "the window is still there";
            EXPECT_EQ(OpenWindow<cuiOwnedWindow>(), nullptr);

            const bool commits = ending.end == End::Enter ||
                                 (!kind.listOnly && (ending.end == End::Leave || ending.end == End::CommitEdits));
            const std::set<int> owned(kind.owned.begin(), kind.owned.end());
            int changed = 0;
            for (int a = 0; a < before.Size(); ++a) {
                if (Working().GetByte(a) != before.GetByte(a)) {
                    ++changed;
                    EXPECT_TRUE(commits && owned.count(a) == 1) << "byte " << a << " changed";
                }
            }
            if (commits) {
                EXPECT_GT(changed, 0) << "the edit did not reach the image";
            }
        }
    }
}

}  // namespace
