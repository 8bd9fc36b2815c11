#pragma once
// The KT4410R main form as the program's main builds it (program context,
// the overlay and initial files beside the test binary, TForm1 with the
// command line), offscreen on the Qt timers, and a user's ways into it:
// clicking a tree node, pressing keys in the tree (the tree's change delay
// passes at once). Sheet tests derive from
// MainFormFixture and reach every sheet through the tree:
//
//     ShowModel(2);
//     ASSERT_TRUE(ClickTreeNodeByLink("[St_Common]GI_Sheet_Common"));
//     cuiSheet* sheet = form->Sheet();
#include "../MemorySettingsStore.h"
#include "app/indProgramContext.h"
#include "app/qt/FrameStyle.h"
#include "app/qt/TForm1.h"
#include "app/qt/iuiSh_ChBank.h"
#include "core/cmcCellObj.h"
#include "platform/qt/QtTimerHost.h"
#include "testsupport/MemoryLine.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedMessageBox.h"
#include "testsupport/TempDir.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"
#include "ui/qt/cuiTree.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class MainFormFixture : public ::testing::Test {
protected:
    MainFormFixture()
    {
        StoreValidSettings(*values, dir.Path().string() + "/");
        auto& v = *values;
        v[{"Global", "ComPort"}] = 2;
        v[{"Global", "ComSpeedHigh"}] = 1;
        v[{"Window Position", "Left"}] = -5000;
        v[{"Window Position", "Top"}] = 9000;
        v[{"Window Position", "Width"}] = 820;
        v[{"Window Position", "Height"}] = 560;
        v[{"Window Position", "SplitterV"}] = 190;
    }
    ~MainFormFixture() override
    {
        form.reset();
        context.reset();
        platform::SetCurrentTimerHost(previousTimers);
    }

    // The program's objects and main form with the model type of the saved
    // settings; the arguments are the command line (the program path first).
    void Show(const std::vector<std::string>& arguments = {})
    {
        FrameStyle::Install();
        context = std::make_unique<indProgramContext>(dir.File("kt.lock"),
                                                      std::make_unique<MemorySettingsStore>(values),
                                                      platform::Size{1280, 1024}, line.NewPort());
        form = std::make_unique<TForm1>(context->Main(), context->Environ(), arguments);
        Settle();
    }
    // The program started with modelType saved as the model type.
    void ShowModel(int modelType, const std::vector<std::string>& arguments = {})
    {
        (*values)[{"Setup", "ModelType"}] = modelType;
        Show(arguments);
    }
    // Lets the queued bus messages and the tick run, as the event loop does
    // between two user actions.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }

    // The visible top-level window of kind W a sheet opened (a list, an
    // editor), or null.
    template <class W>
    static W* OpenWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<W*>(w); found != nullptr && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    // The column of the row's cell with that cell id, or -1.
    static int ColumnOf(cuiSheet& sheet, int row, int cellId)
    {
        for (int col = 0; col < sheet.ColCount(); ++col) {
            if (sheet.CellAt(col, row).cellId == cellId) {
                return col;
            }
        }
        return -1;
    }

    // The tree opens a sheet a moment after its selection changed; here
    // that moment passes at once.
    void PassTreeChangeDelay()
    {
        Settle();
        form->FlushTreeChange();
        Settle();
    }
    // A key pressed in the tree, and the change delay after it.
    void TreeKey(Qt::Key key)
    {
        QTest::keyClick(TreeView(), key);
        PassTreeChangeDelay();
    }

    QTreeWidget* TreeView() const { return form && form->Tree() ? form->Tree()->View() : nullptr; }
    // Every node of the tree, top to bottom through every level.
    std::vector<QTreeWidgetItem*> TreeNodes() const
    {
        std::vector<QTreeWidgetItem*> nodes;
        if (QTreeWidget* view = TreeView()) {
            for (QTreeWidgetItemIterator it(view); *it != nullptr; ++it) {
                nodes.push_back(*it);
            }
        }
        return nodes;
    }
    static std::string NodeLink(const QTreeWidgetItem* node)
    {
        const cmcCellObj* cell = cuiTree::NodeCell(node);
        return cell != nullptr && cell->linkText ? *cell->linkText : std::string();
    }
    QTreeWidgetItem* FindTreeNodeByText(const std::string& text) const
    {
        for (QTreeWidgetItem* node : TreeNodes()) {
            if (node->text(0).toStdString() == text) {
                return node;
            }
        }
        return nullptr;
    }
    QTreeWidgetItem* FindTreeNodeByLink(const std::string& link) const
    {
        for (QTreeWidgetItem* node : TreeNodes()) {
            if (NodeLink(node) == link) {
                return node;
            }
        }
        return nullptr;
    }
    // Clicks the cell as a user does, the main form the window in front, so
    // that the cell is the current one.
    void Click(cuiSheet& sheet, int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        sheet.SetCurrent(col, row);
        QTest::mouseClick(sheet.GridControl()->viewport(), button, {}, sheet.CellCentre(col, row));
        Settle();
    }
    // Clicks the node as a user does: its branch opened and scrolled into
    // view, a left click on its row, then the event loop runs.
    void ClickTreeNode(QTreeWidgetItem* node)
    {
        QTreeWidget* view = TreeView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(node, nullptr);
        for (QTreeWidgetItem* p = node->parent(); p != nullptr; p = p->parent()) {
            p->setExpanded(true);
        }
        view->scrollToItem(node);
        const QRect rect = view->visualItemRect(node);
        ASSERT_TRUE(rect.isValid()) << node->text(0).toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        PassTreeChangeDelay();
    }
    // The node whose caption or link is text, clicked; false when there is
    // no such node.
    bool ClickTreeNodeByText(const std::string& text)
    {
        QTreeWidgetItem* node = FindTreeNodeByText(text);
        if (node != nullptr) {
            ClickTreeNode(node);
        }
        return node != nullptr;
    }
    bool ClickTreeNodeByLink(const std::string& link)
    {
        QTreeWidgetItem* node = FindTreeNodeByLink(link);
        if (node != nullptr) {
            ClickTreeNode(node);
        }
        return node != nullptr;
    }
    // Bank 1's node clicked, whatever the model type's bank layout; the bank
    // sheet that opened, or null.
    iuiSh_ChBank* OpenFirstBank()
    {
        for (QTreeWidgetItem* node : TreeNodes()) {
            const std::string link = NodeLink(node);
            if (link.starts_with("[St_ChBank]") && link.ends_with(",Bank 0")) {
                ClickTreeNode(node);
                return dynamic_cast<iuiSh_ChBank*>(form->Sheet());
            }
        }
        return nullptr;
    }

    QApplication& app = testsupport::QtTestApp();
    platform::QtTimerHost timers;
    platform::TimerHost* previousTimers = platform::SetCurrentTimerHost(&timers);
    testsupport::ScriptedMessageBox boxes;
    testsupport::TempDir dir;
    testsupport::MemoryLine line;
    std::shared_ptr<MemorySettingsStore::Values> values = std::make_shared<MemorySettingsStore::Values>();
    std::unique_ptr<indProgramContext> context;
    std::unique_ptr<TForm1> form;
};
