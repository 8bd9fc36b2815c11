/*
 * Builds and runs the main window: a splitter holding the tree panel and the sheet panel, plus
 * menus, a tool bar and a status bar, all driven by indMain through its cell dispatcher. A
 * selection in the tree restarts a single-shot delay timer. When the timer fires, TreeChange
 * dispatches an execute command for the selected node's link, which in turn opens a sheet.
 * CloseSheet records each sheet's cursor and scroll place in a history, and OpenSheet restores
 * that place by layout name. Dialogs, help, printing and the clone progress window are opened here
 * too.
 */
#include "app/qt/TForm1.h"

#include "app/FormPlacement.h"
#include "app/indEnviron.h"
#include "app/indMain.h"
#include "app/qt/iuiAboutBox.h"
#include "app/qt/iuiConvWindows.h"
#include "app/qt/iuiPortDialog.h"
#include "app/qt/iuiSheetFactory.h"
#include "app/qt/iuiTree.h"
#include "app/qt/icons/BakedFrameIcons.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvCode.h"
#include "core/cmcFont.h"
#include "core/TextStores.h"
#include "core/cmcGTex.h"
#include "platform/MessageBoxService.h"
#include "platform/qt/QtDesktop.h"
#include "ui/qt/QtConvWindows.h"
#include "ui/qt/cuiDebugWin.h"
#include "ui/qt/cuiEeDebugWin.h"
#include "ui/qt/cuiInformation.h"
#include "ui/LayoutText.h"
#include "ui/qt/QtSheetPrinter.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiMenu.h"
#include "ui/qt/cuiSheet.h"
#include "ui/qt/cuiToolBar.h"
#include "ui/qt/cuiTree.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTreeWidgetItemIterator>
#include <QMenuBar>
#include <QPainter>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A colour value of the message panel: the two system colours it is given by
// default follow the palette; any other value is 0x00BBGGRR.
QString CssColour(intptr_t value, const QString& system)
{
    // A set high bit marks a system colour, and the caller supplies the palette reference to use
    // for it. Otherwise the low three bytes are red, green and blue, lowest first: 0x00FF8040
    // gives red 0x40, green 0x80 and blue 0xFF, that is "#4080ff".
    if ((value & 0x80000000) != 0) {
        return system;
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF))
        .name();
}

}  // namespace

// The three environments share the main object's texts, markup and events. Dispatch goes through
// lambdas that capture main. The sheet environment reads the model type and the deleting-channels
// state at each call, not once at construction.
TForm1::TForm1(indMain& main, indEnviron& environ, const std::vector<std::string>& arguments)
    : main_(main), environ_(environ), texts_(main.Texts()), cloneHost_(*this),
      commandEnv_{main.Texts(), main.Cells().Markup(), main.Cells().Dispatcher(), &main.Events()},
      windowEnv_{main.Texts(), main.Cells().Markup(),
                 [&main](cmcCellCapsule& capsule, bool notify) { return main.Cells().Dispatch(capsule, notify); },
                 &main.Events(), &desktop_, main.Cells().Glyphs(), this},
      sheetEnv_{main.Texts(), main.Cells().Markup(),
                [&main](cmcCellCapsule& capsule, bool notify) { return main.Cells().Dispatch(capsule, notify); },
                &main.Events(), [&main] { return main.ModelType(); }, 100,
                [&main] { return main.Cells().DeletingChannels(); }, &commandEnv_}
{
    MakeImages();
    convWindows_ = std::make_unique<iuiConvWindows>(windowEnv_, sheetEnv_, main_.Working());
    // The dispatcher keeps a raw pointer to the conversion windows; the destructor clears it
    // before convWindows_ is destroyed.
    main_.Cells().SetConvWindows(convWindows_.get());
    setWindowTitle(Q(texts_.GetLine("GI_Sys_AppTitle", 0)));
    // Cleared so that Qt adds no application name to the window titles.
    QApplication::setApplicationDisplayName(QString());
    ApplyFont();
    ApplyBounds();
    setMinimumSize(kMinWidth, kMinHeight);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    treePanel_ = new QWidget(splitter_);
    treePanel_->setObjectName(QStringLiteral("treePanel"));
    treePanel_->setLayout(new QVBoxLayout);
    treePanel_->layout()->setContentsMargins(2, 2, 2, 2);
    clientPanel_ = new QWidget(splitter_);
    clientPanel_->setObjectName(QStringLiteral("clientPanel"));
    clientPanel_->setLayout(new QVBoxLayout);
    clientPanel_->layout()->setContentsMargins(2, 2, 2, 2);
    splitter_->setHandleWidth(3);
    splitter_->setChildrenCollapsible(false);
    treePanel_->setMinimumWidth(kMinPanel);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
    // The saved split is used only when it is wider than kMinPanel; the client side gets the rest,
    // but at least kMinPanel. For example, with a width of 800 and a saved split of 250 the sizes
    // are 250 and 550; a saved split of 0 gives kMinPanel and 800 minus kMinPanel.
    const int split = environ_.splitterV > kMinPanel ? environ_.splitterV : kMinPanel;
    splitter_->setSizes({split, std::max(width() - split, kMinPanel)});

    messagePanel_ = new QLabel(this);
    messagePanel_->setObjectName(QStringLiteral("messagePanel"));
    messagePanel_->setMinimumWidth(100);
    // Stretch 1 lets the message panel take all the width the permanent widgets leave.
    statusBar()->addWidget(messagePanel_, 1);
    filler_ = new QLabel(this);
    statusBar()->addPermanentWidget(filler_);

    // Setup gets the form only once the splitter, the panels and the status bar exist.
    main_.Setup(*this, arguments);
}

TForm1::~TForm1()
{
    // Detaches the conversion windows from the dispatcher before the member that owns them is
    // destroyed.
    main_.Cells().SetConvWindows(nullptr);
    // The sheet, menus and tree leave before the panels they live in.
    sheet_.reset();
    tree_.reset();
    tools_.reset();
    menu_.reset();
}

void TForm1::MakeImages()
{
    // The tree images are the baked pictures in their stored order, followed by the mark overlays
    // that RegisterMarkOverlays adds.
    for (const QImage& image : frameicons::BakedTreeImages()) {
        treeImages_.Add(QPixmap::fromImage(image));
    }
    treeImages_.RegisterMarkOverlays();

    // The first three bar images come from the style, where FrameStyle may hand out its baked
    // tiles. The baked bar tiles follow, so their indices start at 3.
    barImages_.Add(style()->standardPixmap(QStyle::SP_FileIcon));
    barImages_.Add(style()->standardPixmap(QStyle::SP_DialogOpenButton));
    barImages_.Add(style()->standardPixmap(QStyle::SP_DialogSaveButton));
    for (const QImage& image : frameicons::BakedBarTiles()) {
        barImages_.Add(QPixmap::fromImage(image));
    }
}

void TForm1::ApplyFont()
{
    cmcCellObj cell;
    // The window font comes from the markup of a text line; if that markup has no font, the
    // default font stays. An empty face keeps the current family, and a size below 1 becomes 1.
    main_.Cells().Markup().Parse(cell, texts_.GetLine("GI_Form_Main_BasicCell", 0), nullptr, nullptr, false);
    if (cell.font) {
        QFont f = font();
        if (!cell.font->face.empty()) {
            f.setFamily(Q(cell.font->face));
        }
        f.setPointSize(std::max(1, cell.font->Size()));
        setFont(f);
    }
}

void TForm1::ApplyBounds()
{
    const platform::Rect area = platform::QtDesktop().WorkArea();
    // The saved bounds are moved onto the current work area and then raised to the minimum width
    // and height.
    const platform::Rect b =
        KeepOnWorkArea({environ_.left, environ_.top, environ_.width, environ_.height}, area);
    setGeometry(b.left, b.top, std::max(b.width, kMinWidth), std::max(b.height, kMinHeight));
}

// ---- the form ----

void TForm1::SetCaption(const std::string& caption)
{
    setWindowTitle(Q(caption));
}

void TForm1::SetFormEnabled(bool enabled)
{
    cloneHost_.SetMainFormEnabled(enabled);
}

bool TForm1::FormEnabled() const
{
    return isEnabled();
}

void TForm1::ShowForm()
{
    show();
}

void TForm1::CloseForm()
{
    close();
}

platform::Rect TForm1::Placement() const
{
    // While the window is maximised or minimised its restored geometry is reported, so the saved
    // placement is always the normal window.
    const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

int TForm1::TreePanelWidth() const
{
    return treePanel_->width();
}

void TForm1::SetBusyCursor(bool busy)
{
    if (busy) {
        // Counts nested busy requests. Only the first sets the wait cursor and only the matching
        // last one restores it. A surplus clear at zero is ignored, so Qt's override-cursor stack
        // stays balanced.
        if (busy_++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (busy_ > 0 && --busy_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The main object can refuse the close. FormClosed runs only when the close goes ahead.
    if (!main_.QueryClose()) {
        event->ignore();
        return;
    }
    main_.FormClosed();
    event->accept();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The caption is refreshed once the window is on screen.
    main_.Document().RefreshCaption();
}

// ---- menus, tool bar and status bar ----

void TForm1::BuildMenusAndToolBar()
{
    // The menus and the tool bar share barImages_, which the constructor has already filled.
    menu_ = std::make_unique<cuiMenu>(this, menuBar(), commandEnv_, "GI_Menu_Main");
    menu_->SetImages(&barImages_);
    menu_->Rebuild();
    toolBar_ = addToolBar(QStringLiteral("main"));
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setMovable(false);
    // cuiToolBar's bar sits in a host widget inside the window's own QToolBar, so ShowToolBar
    // hides and shows it as a whole.
    auto* host = new QWidget(toolBar_);
    host->setLayout(new QVBoxLayout);
    host->layout()->setContentsMargins(0, 0, 0, 0);
    tools_ = std::make_unique<cuiToolBar>(host, commandEnv_, "GI_ToolBar_Main", &barImages_);
    tools_->Build();
    host->layout()->addWidget(tools_->Bar());
    toolBar_->addWidget(host);
}

int TForm1::MenuSubItemCount(int cellId) const
{
    // -1 while no menu has been built.
    return menu_ ? menu_->SubItemCount(cellId) : -1;
}

void* TForm1::MainMenu()
{
    return menu_.get();
}

void TForm1::ShowToolBar(bool visible)
{
    if (toolBar_ != nullptr) {
        toolBar_->setVisible(visible);
    }
}

void TForm1::RepaintStatusBar()
{
    messagePanel_->setText(Q(main_.Status().text));
    // Both status colours go through CssColour: system values become palette references, and any
    // other value becomes a #rrggbb name.
    messagePanel_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                                     .arg(CssColour(main_.Status().colour, QStringLiteral("palette(window-text)")),
                                          CssColour(main_.Status().back, QStringLiteral("palette(button)"))));
}

void TForm1::ShowMakerPanel(const std::string& text)
{
    // The maker panel is created on first use. Removing the filler and adding it again puts the
    // maker panel in front of it, so the filler stays the last permanent widget.
    if (makerPanel_ == nullptr) {
        makerPanel_ = new QLabel(this);
        makerPanel_->setObjectName(QStringLiteral("makerPanel"));
        makerPanel_->setAlignment(Qt::AlignCenter);
        makerPanel_->setStyleSheet(QStringLiteral("QLabel { background: #800000; color: #ffffff; }"));
        // In front of the last panel.
        statusBar()->removeWidget(filler_);
        statusBar()->addPermanentWidget(makerPanel_);
        statusBar()->addPermanentWidget(filler_);
        filler_->show();
    }
    makerPanel_->setText(Q(text));
    // The width fits the text plus two X characters of margin.
    makerPanel_->setFixedWidth(makerPanel_->fontMetrics().horizontalAdvance(Q(text) + QStringLiteral("XX")));
}

// ---- the tree and the sheet: the sheet framework fills the two panels ----

void TForm1::BuildTree()
{
    // A new tree makes the remembered node meaningless. The timer is created only once; its
    // interval is reset from the text line on each build, where a negative value becomes 0 and
    // text that is not a number gives 0 through atoi.
    reopenTried_ = nullptr;
    if (treeDelay_ == nullptr) {
        treeDelay_ = new QTimer(this);
        treeDelay_->setSingleShot(true);
        connect(treeDelay_, &QTimer::timeout, this, &TForm1::TreeChange);
    }
    treeDelay_->stop();
    treeDelay_->setInterval(std::max(0, std::atoi(texts_.GetLine("GI_Sys_TreeChangeDelay", 0).c_str())));
    tree_.reset();
    tree_ = std::make_unique<iuiTree>(treePanel_, commandEnv_, "GI_Tree_Main", &treeImages_, main_.Working());
    // Built hidden, shown once complete.
    if (QTreeWidget* view = tree_->View()) {
        view->hide();
    }
    tree_->Build();
    if (QTreeWidget* view = tree_->View()) {
        treePanel_->layout()->addWidget(view);
        connect(view, &QTreeWidget::itemSelectionChanged, this, &TForm1::TreeSelectionChanged);
        // A branch opened or closed shows or hides the marks of its nodes.
        connect(view, &QTreeWidget::itemExpanded, this, [this] { main_.CountDataErrors(nullptr, nullptr); });
        connect(view, &QTreeWidget::itemCollapsed, this, [this] { main_.CountDataErrors(nullptr, nullptr); });
        view->show();
    }
}

void TForm1::TreeSelectionChanged()
{
    reopenTried_ = nullptr;
    // While a rebuild is running, the selection changes caused by adding and removing nodes do not
    // start the delay. Any other change restarts the delay, so only the last selection within the
    // interval is dispatched.
    if (treeRebuilds_ > 0 || treeDelay_ == nullptr) {
        return;
    }
    treeDelay_->start();
}

void TForm1::FlushTreeChange()
{
    // Runs a waiting delayed change at once, so the caller sees the sheet for the current
    // selection. Does nothing when no delay is running.
    if (TreeChangePending()) {
        treeDelay_->stop();
        TreeChange();
    }
}

bool TForm1::TreeChangePending() const
{
    return treeDelay_ != nullptr && treeDelay_->isActive();
}

void TForm1::BeginTreeRebuild()
{
    // Rebuilds may nest; each Begin needs a matching End.
    ++treeRebuilds_;
}

void TForm1::EndTreeRebuild()
{
    // The count never goes below zero, even with a surplus End.
    if (treeRebuilds_ > 0) {
        --treeRebuilds_;
    }
}

std::string TForm1::SelectedNodeLink() const
{
    const cmcCellObj* cell = tree_ ? tree_->SelectedCell() : nullptr;
    return cell != nullptr && cell->linkText ? *cell->linkText : std::string();
}

void TForm1::RemoveFlaggedNodes(uint8_t mask)
{
    if (tree_) {
        tree_->RemoveFlaggedNodes(mask);
    }
}

void TForm1::RemoveSheetNode(const std::string& name)
{
    if (tree_) {
        tree_->RemoveSheetNode(name);
    }
}

bool TForm1::HasSheetNode(const std::string& name) const
{
    return tree_ && tree_->FindSheetNode(name) != nullptr;
}

void TForm1::InsertNodeBefore(const std::string& line, const std::string& beforeName)
{
    if (!tree_) {
        return;
    }
    // The new node is added under the node that NodeBefore gives for the named sheet node. Nothing
    // is added when that node is null.
    if (QTreeWidgetItem* parent = tree_->NodeBefore(tree_->FindSheetNode(beforeName))) {
        tree_->AddNode(parent, line);
    }
}

void TForm1::ReplaceChildren(const std::string& name, const std::vector<std::string>& lines)
{
    QTreeWidgetItem* node = tree_ ? tree_->FindSheetNode(name) : nullptr;
    if (node == nullptr) {
        return;
    }
    // The children about to be deleted may include the remembered node, so the pointer is cleared
    // before they go.
    reopenTried_ = nullptr;
    tree_->DeleteChildren(node);
    for (const std::string& line : lines) {
        tree_->AddNode(node, line);
    }
}

void TForm1::Reselect(const std::string& link)
{
    if (!tree_ || tree_->View() == nullptr) {
        return;
    }
    QTreeWidget* view = tree_->View();
    // A node with the exact link is selected. Otherwise the selection moves to the item after the
    // current one in tree order, if there is one.
    if (QTreeWidgetItem* again = link.empty() ? nullptr : tree_->FindNode(link)) {
        view->setCurrentItem(again);
        return;
    }
    QTreeWidgetItem* current = view->currentItem();
    if (current != nullptr) {
        QTreeWidgetItemIterator it(current);
        if (*++it != nullptr) {
            view->setCurrentItem(*it);
        }
    }
}

void TForm1::AppendToFirstNode(const std::string& text)
{
    if (!tree_ || tree_->View() == nullptr || tree_->View()->topLevelItemCount() == 0) {
        return;
    }
    QTreeWidgetItem* node = tree_->View()->topLevelItem(0);
    node->setText(0, node->text(0) + Q(text));
}

void TForm1::SelectFirstNode()
{
    if (tree_ && tree_->View() != nullptr && tree_->View()->topLevelItemCount() > 0) {
        tree_->View()->setCurrentItem(tree_->View()->topLevelItem(0));
    }
}

void TForm1::TreeChange()
{
    // Called both from the timer and directly. Stopping the timer keeps one change from being
    // dispatched twice.
    if (treeDelay_ != nullptr) {
        treeDelay_->stop();
    }
    cmcCellObj* cell = tree_ ? tree_->SelectedCell() : nullptr;
    // A node without a link dispatches nothing. So does the node whose sheet is already open, so
    // selecting that node again does not rebuild the sheet.
    if (cell == nullptr || !cell->linkText || cell->linkText->empty() || *cell->linkText == OpenSheetLink()) {
        return;
    }
    cmcCellCapsule capsule;
    capsule.cell = cell;
    capsule.command = cmcCellCapsule::kExecute;
    capsule.owner = this;
    main_.Cells().Dispatch(capsule, false);
}

void TForm1::MarkTree(const std::vector<std::string>& errorLinks, const std::vector<std::string>& warningLinks)
{
    if (tree_) {
        tree_->MarkDataCheck(errorLinks, warningLinks);
    }
}

bool TForm1::HasOpenSheet() const
{
    return sheet_ != nullptr;
}

std::string TForm1::OpenSheetLink() const
{
    return sheet_ ? sheet_->Link() : std::string();
}

// Any open sheet is closed first, which records its place in the history. A saved place with the
// same layout name sets the cursor and the scroll position before Build. Focus goes to the grid if
// the grid had it when the last sheet closed; otherwise it goes to the tree.
void TForm1::OpenSheet(const std::string& link)
{
    CloseSheet();
    reopenTried_ = nullptr;
    const cuiSheetLinkParts parts = SplitSheetLink(link);
    // The font percentage is read on each open, so a changed setting applies to the next sheet
    // opened.
    sheetEnv_.fontPercentage = environ_.fontSizePercent;
    sheet_ = iuiSheetFactory::Make(clientPanel_, sheetEnv_, main_.Working(), link, &treeImages_);
    for (const SheetPlace& place : history_) {
        if (place.layoutName == parts.name) {
            sheet_->SetPosition(place.col, place.row, place.leftCol, place.topRow);
            break;
        }
    }
    sheet_->Build();
    clientPanel_->layout()->addWidget(sheet_.get());
    sheet_->show();
    if (gridFocus_ && sheet_->GridControl() != nullptr && sheet_->GridControl()->isEnabled()) {
        sheet_->GridControl()->setFocus();
    } else if (tree_ && tree_->View() != nullptr) {
        tree_->View()->setFocus();
    }
}

void TForm1::CloseSheet()
{
    if (!sheet_) {
        return;
    }
    // Only a visible grid records a place. The history holds one entry per layout name, newest
    // first. gridFocus_ records whether the tree did not have focus at that moment.
    if (sheet_->GridControl() != nullptr && sheet_->GridControl()->isVisible()) {
        SheetPlace place{sheet_->LayoutName(), sheet_->CursorCol(), sheet_->CursorRow(), sheet_->Grid().LeftCol(),
                         sheet_->Grid().TopRow()};
        history_.remove_if([&](const SheetPlace& p) { return p.layoutName == place.layoutName; });
        history_.push_front(place);
        gridFocus_ = !(tree_ && tree_->View() != nullptr && tree_->View()->hasFocus());
    }
    sheet_.reset();
}

void TForm1::ReopenSelection()
{
    if (!isVisible()) {
        return;
    }
    if (tree_ && tree_->View() != nullptr) {
        // A node whose sheet did not open is not asked again every tick:
        // each request restarts the delayed data check.
        QTreeWidgetItem* node = tree_->View()->currentItem();
        if (node == nullptr || node == reopenTried_) {
            return;
        }
        if (cmcCellObj* cell = tree_->SelectedCell(); cell != nullptr && cell->linkText && !cell->linkText->empty()) {
            if (*cell->linkText == OpenSheetLink()) {
                return;
            }
            // Recorded before the dispatch, so a sheet that fails to open is not requested again
            // for the same node.
            reopenTried_ = node;
            cmcCellCapsule capsule;
            capsule.cell = cell;
            capsule.command = cmcCellCapsule::kExecute;
            capsule.owner = this;
            main_.Cells().Dispatch(capsule, false);
        }
    } else if (!history_.empty()) {
        OpenSheet(history_.front().layoutName);
    }
}

// ---- dialogs and small windows ----

std::optional<std::string> TForm1::AskOpenPath(const std::string& extension, const std::string& filter,
                                               const std::string& folder)
{
    // Modal dialog that answers the first selected file, or nothing when cancelled. The default
    // suffix is added when the user types no extension.
    QFileDialog dialog(this, QString(), Q(folder), Q(filter));
    dialog.setDefaultSuffix(Q(extension));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> TForm1::AskSavePath(const std::string& extension, const std::string& filter,
                                               const std::string& fileName, const std::string& folder)
{
    // As for opening, but the dialog starts with the given file name selected and allows a file
    // that does not exist yet.
    QFileDialog dialog(this, QString(), Q(folder), Q(filter));
    dialog.setDefaultSuffix(Q(extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(Q(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

void TForm1::ShowPortDialog()
{
    iuiPortDialog dialog(
        texts_, environ_.comPort, [this](const std::string& text) { return main_.Clone().AcceptPortText(text); }, this);
    dialog.exec();
}

void TForm1::ShowAbout()
{
    // Only one about box at a time: another request only raises the open one. The form stays
    // disabled while the box is open, and the box's close callback enables it again.
    if (about_) {
        about_->raise();
        return;
    }
    SetFormEnabled(false);
    auto* box = new iuiAboutBox(
        texts_, [this](char c) { main_.KeyListener(c); }, [this] { SetFormEnabled(true); }, this);
    // A disabled parent would disable the box too; it only stays on top of it.
    box->setParent(nullptr);
    box->setWindowFlag(Qt::Dialog);
    box->adjustSize();
    // Centred over the form.
    box->move(geometry().center() - box->rect().center());
    about_ = box;
    box->show();
}

void TForm1::ShowCompare(const std::vector<std::string>& lines)
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Debug compare"));
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList text;
    for (const std::string& line : lines) {
        text << Q(line);
    }
    memo->setPlainText(text.join('\n'));
    auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(memo);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // Placed over the tree panel and made 200 pixels wider to the right.
    dialog.setGeometry(QRect(treePanel_->mapToGlobal(QPoint(0, 0)), treePanel_->size()).adjusted(0, 0, 200, 0));
    dialog.exec();
}

void TForm1::ShowCloneInfo()
{
    // Created with the form as parent; no pointer to it is kept here.
    new cuiInformation(this, texts_.GetLine("GI_Sys_AppTitle", 0), windowEnv_, "GI_Sheet_CloneInfo");
}

void TForm1::OpenDebugWindow(int which)
{
    // Any other value opens the cuiEeDebugWin window.
    if (which == EV_OpenDebugWin) {
        new cuiDebugWin(this, &main_.Events());
    } else {
        new cuiEeDebugWin(this, texts_.GetLine("GI_Sys_AppTitle", 0), windowEnv_, "GI_Sheet_EeDebugWin");
    }
}

// The help document is HTML beside the program, a section per help context
// (anchor "context-<number>"); contents (context 0) is its top.
void TForm1::ShowHelp(const std::string& helpFile, int /*command*/, int context)
{
    // Example: context 25 opens the file at "#context-25", and context 0 opens the top. A set
    // urlOpener_ takes the place of the desktop service. If opening fails, a warning with the file
    // name filled in is shown.
    QUrl url = QUrl::fromLocalFile(Q(helpFile));
    if (context != 0) {
        url.setFragment(QStringLiteral("context-%1").arg(context));
    }
    const bool opened = urlOpener_ ? urlOpener_(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        const std::string text = texts::FillFirst(texts_.GetMessage("GI_AppMess_HelpNotOpened"), "%s", helpFile);
        platform::MessageBoxes().Show(texts::AppTitle(), text, platform::MsgIcon::Warning, platform::MsgButtons::Ok);
    }
}

std::unique_ptr<indProgressView> TForm1::OpenProgressWindow(indCloneMan& manager)
{
    return cloneHost_.OpenProgressWindow(manager);
}

namespace {

// A print run's printer together with the sheets it prints.
class OwnedPrinter : public cuiPrintTarget {
public:
    // printer_ is declared before sheets_, so the printer is moved in before sheets_ is built from
    // it and is destroyed after it.
    OwnedPrinter(std::unique_ptr<QPrinter> printer, QtSheetPrinter::SheetFactory factory, const cuiPrintTexts& texts)
        : printer_(std::move(printer)), sheets_(*printer_, std::move(factory), texts)
    {
    }
    void BeginDocument() override { sheets_.BeginDocument(); }
    int PrintSheet(const std::string& link, const bool& cancel) override { return sheets_.PrintSheet(link, cancel); }
    void EndDocument() override { sheets_.EndDocument(); }

private:
    std::unique_ptr<QPrinter> printer_;
    QtSheetPrinter sheets_;
};

}  // namespace

std::unique_ptr<cuiPrintTarget> TForm1::OpenPrinter(const cuiPrintTexts& texts)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // With no installed printer, the pages go to a PDF file chosen by pdfPathAsker_ or by a save
    // dialog, and an empty path cancels. Otherwise the print dialog decides, and cancelling it
    // answers null.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Without a printer the pages go to a PDF file.
        const QString path = pdfPathAsker_ ? pdfPathAsker_()
                                           : QFileDialog::getSaveFileName(this, QString(), QString(),
                                                                          QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) {
            return nullptr;
        }
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(PdfFileName(path));
    } else {
        QPrintDialog dialog(printer.get(), this);
        if (dialog.exec() != QDialog::Accepted) {
            return nullptr;
        }
    }
    // Printed sheets are made by the same factory call that OpenSheet uses, with the same
    // environment and images.
    auto factory = [this](QWidget* parent, const std::string& link) {
        return iuiSheetFactory::Make(parent, sheetEnv_, main_.Working(), link, &treeImages_);
    };
    return std::make_unique<OwnedPrinter>(std::move(printer), factory, texts);
}

QString TForm1::PdfFileName(const QString& chosen)
{
    // Example: "out" becomes "out.pdf", while "Out.PDF" is kept as it is.
    return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".pdf");
}

std::vector<std::string> TForm1::TreeNodeLinks() const
{
    std::vector<std::string> links;
    if (!tree_ || tree_->View() == nullptr) {
        return links;
    }
    // One entry per node, in the iterator's pre-order, with an empty string for a node without a
    // link, so each index matches a node's position.
    for (QTreeWidgetItemIterator it(tree_->View()); *it != nullptr; ++it) {
        const cmcCellObj* cell = cuiTree::NodeCell(*it);
        links.push_back(cell != nullptr && cell->linkText ? *cell->linkText : std::string());
    }
    return links;
}

void TForm1::ShowPrintProgress(const std::string& caption, const std::string& label, const std::string& button,
                               std::function<void()> cancel)
{
    // Not a child of the form: the form is disabled while it prints, the
    // button must not be.
    printProgress_ = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                            Qt::WindowStaysOnTopHint);
    QDialog& box = *printProgress_;
    box.setWindowTitle(QString::fromStdString(caption));
    auto* text = new QLabel(QString::fromStdString(label), &box);
    auto* stop = new QPushButton(QString::fromStdString(button), &box);
    stop->setDefault(true);
    const QSize l = text->sizeHint();
    const QSize b = stop->sizeHint();
    // The sizes follow the label. The box is twice the label width and three times the label
    // height plus the button height. The button is 1.2 label widths wide, centred, with its top
    // one and a half button heights above the bottom. For a 100x20 label and a button 30 high: box
    // 200x150, label at (50,40), button 120 wide at (40,105).
    const int buttonWidth = static_cast<int>(l.width() * 1.2);
    box.setFixedSize(2 * l.width(), 3 * (l.height() + b.height()));
    text->setGeometry((box.width() - l.width()) / 2, 2 * l.height(), l.width(), l.height());
    stop->setGeometry((box.width() - buttonWidth) / 2, box.height() - b.height() * 3 / 2, buttonWidth, b.height());
    // The cancel callback is moved into the slot; an empty callback does nothing.
    connect(stop, &QPushButton::clicked, &box, [cancel = std::move(cancel)] {
        if (cancel) {
            cancel();
        }
    });
    box.move(geometry().center() - box.rect().center());
    box.show();
}

void TForm1::ClosePrintProgress()
{
    // Destroying the dialog also destroys its label and button.
    printProgress_.reset();
}
