#pragma once
#include "app/cuiMainView.h"
#include "app/qt/QtCloneHost.h"
#include "platform/qt/QtDesktop.h"
#include "ui/cuiCommandEnv.h"
#include "ui/qt/cuiImageList.h"
#include "ui/cuiSheetEnv.h"
#include "ui/qt/cuiWindowEnv.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QSplitter;
class QTimer;
class QUrl;
class QToolBar;
class QTreeWidgetItem;
class QWidget;
class cmcGTex;
class QtConvWindows;
class cuiMenu;
class cuiSheet;
class cuiToolBar;
class QDialog;
class cuiTree;
class indEnviron;
class indMain;

// KT4410R's main form: caption, font and position from the overlay and the
// settings, a tree panel and a sheet panel side by side, a tool bar and a
// status bar whose first panel shows the program's messages. The logic is
// indMain's; the form is its view.
class TForm1 : public QMainWindow, public cuiMainView {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 200;
    static constexpr int kMinPanel = 8;

    // Builds the form and hands it to main's Setup with the command line.
    TForm1(indMain& main, indEnviron& environ, const std::vector<std::string>& arguments);
    ~TForm1() override;

    // cuiMainView
    void SetCaption(const std::string& caption) override;
    void SetFormEnabled(bool enabled) override;
    bool FormEnabled() const override;
    void ShowForm() override;
    void CloseForm() override;
    platform::Rect Placement() const override;
    int TreePanelWidth() const override;
    void SetBusyCursor(bool busy) override;
    void BuildMenusAndToolBar() override;
    int MenuSubItemCount(int cellId) const override;
    void* MainMenu() override;
    void ShowToolBar(bool visible) override;
    void RepaintStatusBar() override;
    void ShowMakerPanel(const std::string& text) override;
    void BuildTree() override;
    void AppendToFirstNode(const std::string& text) override;
    void SelectFirstNode() override;
    void MarkTree(const std::vector<std::string>& errorLinks, const std::vector<std::string>& warningLinks) override;
    bool HasOpenSheet() const override;
    std::string OpenSheetLink() const override;
    void OpenSheet(const std::string& link) override;
    void CloseSheet() override;
    void ReopenSelection() override;
    void BeginTreeRebuild() override;
    void EndTreeRebuild() override;
    std::string SelectedNodeLink() const override;
    void RemoveFlaggedNodes(uint8_t mask) override;
    void RemoveSheetNode(const std::string& name) override;
    bool HasSheetNode(const std::string& name) const override;
    void InsertNodeBefore(const std::string& line, const std::string& beforeName) override;
    void ReplaceChildren(const std::string& name, const std::vector<std::string>& lines) override;
    void Reselect(const std::string& link) override;
    // A selection change opens its sheet after the tree's change delay
    // ("GI_Sys_TreeChangeDelay"); this lets a waiting change happen now.
    void FlushTreeChange();
    bool TreeChangePending() const;
    // Help opens in the desktop's browser; tests see the address instead.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    // Without a printer the pages go to a PDF file the user names in a file
    // dialog; tests name it themselves (an empty name cancels).
    using PdfPathAsker = std::function<QString()>;
    void SetPdfPathAsker(PdfPathAsker asker) { pdfPathAsker_ = std::move(asker); }
    std::optional<std::string> AskOpenPath(const std::string& extension, const std::string& filter,
                                           const std::string& folder) override;
    std::optional<std::string> AskSavePath(const std::string& extension, const std::string& filter,
                                           const std::string& fileName, const std::string& folder) override;
    void ShowPortDialog() override;
    void ShowAbout() override;
    void ShowCompare(const std::vector<std::string>& lines) override;
    void ShowCloneInfo() override;
    void OpenDebugWindow(int which) override;
    void ShowHelp(const std::string& helpFile, int command, int context) override;
    std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& manager) override;
    std::unique_ptr<cuiPrintTarget> OpenPrinter(const cuiPrintTexts& texts) override;
    // The file a PDF print goes to: the chosen name, with ".pdf" added when it
    // has no such ending.
    static QString PdfFileName(const QString& chosen);
    std::vector<std::string> TreeNodeLinks() const override;
    void ShowPrintProgress(const std::string& caption, const std::string& label, const std::string& button,
                           std::function<void()> cancel) override;
    void ClosePrintProgress() override;
    QDialog* PrintProgress() const { return printProgress_.get(); }

    QWidget* TreePanel() const { return treePanel_; }
    QWidget* ClientPanel() const { return clientPanel_; }
    QLabel* MessagePanel() const { return messagePanel_; }
    QLabel* MakerPanel() const { return makerPanel_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QWidget* AboutBox() const { return about_; }
    cuiMenu* Menu() const { return menu_.get(); }
    cuiToolBar* Tools() const { return tools_.get(); }
    cuiTree* Tree() const { return tree_.get(); }
    cuiSheet* Sheet() const { return sheet_.get(); }
    // Where a sheet was left: reopening it puts the cursor and scroll back.
    struct SheetPlace {
        std::string layoutName;
        int col = 0;
        int row = 0;
        int leftCol = 0;
        int topRow = 0;
    };
    const std::list<SheetPlace>& History() const { return history_; }
    const cuiImageList& TreeImages() const { return treeImages_; }
    const cuiImageList& BarImages() const { return barImages_; }
    // What the form's sheets are made with (a print run makes its own).
    const cuiSheetEnv& SheetEnv() const { return sheetEnv_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFont();
    void ApplyBounds();
    void MakeImages();
    void TreeSelectionChanged();
    void TreeChange();

    indMain& main_;
    indEnviron& environ_;
    cmcGTex& texts_;
    QtCloneHost cloneHost_;
    platform::QtDesktop desktop_;
    cuiCommandEnv commandEnv_;
    cuiWindowEnv windowEnv_;
    cuiImageList treeImages_;
    cuiImageList barImages_;
    std::unique_ptr<QtConvWindows> convWindows_;
    std::unique_ptr<cuiMenu> menu_;
    std::unique_ptr<cuiToolBar> tools_;
    std::unique_ptr<cuiTree> tree_;
    std::unique_ptr<QDialog> printProgress_;
    cuiSheetEnv sheetEnv_;
    std::unique_ptr<cuiSheet> sheet_;
    std::list<SheetPlace> history_;
    bool gridFocus_ = false;
    UrlOpener urlOpener_;
    PdfPathAsker pdfPathAsker_;
    int treeRebuilds_ = 0;
    QTimer* treeDelay_ = nullptr;
    // The node the tick last tried to reopen without a sheet coming of it.
    QTreeWidgetItem* reopenTried_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* treePanel_ = nullptr;
    QWidget* clientPanel_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePanel_ = nullptr;
    QLabel* filler_ = nullptr;
    QLabel* makerPanel_ = nullptr;
    QPointer<QWidget> about_;
    int busy_ = 0;
};
