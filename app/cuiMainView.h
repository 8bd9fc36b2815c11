#pragma once
#include "platform/Desktop.h"
#include "ui/cuiPrintTarget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class indCloneMan;
class indProgressView;

// What the application frame asks of the main window. The Qt main form
// implements it; the frame's logic is tested against a recording fake.
class cuiMainView {
public:
    virtual ~cuiMainView() = default;

    // The form.
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFormEnabled(bool enabled) = 0;
    virtual bool FormEnabled() const = 0;
    virtual void ShowForm() = 0;
    virtual void CloseForm() = 0;
    // The form's normal placement and the tree panel's width.
    virtual platform::Rect Placement() const = 0;
    virtual int TreePanelWidth() const = 0;
    virtual void SetBusyCursor(bool busy) = 0;

    // The menus, the tool bar and the status bar.
    virtual void BuildMenusAndToolBar() = 0;
    // The main menu's sub-items under the item of cellId (-1: no such item),
    // and the menu itself as the object of EV_BuildMenuItem.
    virtual int MenuSubItemCount(int cellId) const = 0;
    virtual void* MainMenu() = 0;
    virtual void ShowToolBar(bool visible) = 0;
    virtual void RepaintStatusBar() = 0;
    // Adds the maker-mode panel in front of the last status panel.
    virtual void ShowMakerPanel(const std::string& text) = 0;

    // The tree and the sheet.
    virtual void BuildTree() = 0;
    // Appends text to the first node's caption (the model type).
    virtual void AppendToFirstNode(const std::string& text) = 0;
    virtual void SelectFirstNode() = 0;
    virtual void MarkTree(const std::vector<std::string>& errorLinks,
                          const std::vector<std::string>& warningLinks) = 0;
    virtual bool HasOpenSheet() const = 0;
    virtual std::string OpenSheetLink() const = 0;
    virtual void OpenSheet(const std::string& link) = 0;
    virtual void CloseSheet() = 0;
    // Opens the sheet of the selected tree node.
    virtual void ReopenSelection() = 0;

    // Dialogs and small windows. A dialog answers nothing when cancelled.
    virtual std::optional<std::string> AskOpenPath(const std::string& extension, const std::string& filter,
                                                   const std::string& folder) = 0;
    virtual std::optional<std::string> AskSavePath(const std::string& extension, const std::string& filter,
                                                   const std::string& fileName, const std::string& folder) = 0;
    virtual void ShowPortDialog() = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowCompare(const std::vector<std::string>& lines) = 0;
    virtual void ShowCloneInfo() = 0;
    virtual void OpenDebugWindow(int which) = 0;
    virtual void ShowHelp(const std::string& helpFile, int command, int context) = 0;
    virtual std::unique_ptr<indProgressView> OpenProgressWindow(indCloneMan& manager) = 0;

    // Printing: the printer set-up over the system printer (a PDF file when
    // none is installed), nothing when it is cancelled; and the tree nodes'
    // sheet links in tree order, empty for a node without a sheet.
    virtual std::unique_ptr<cuiPrintTarget> OpenPrinter(const cuiPrintTexts& /*texts*/) { return nullptr; }
    virtual std::vector<std::string> TreeNodeLinks() const { return {}; }
    // The small window shown while printing: a caption, a label and a button
    // that runs cancel.
    virtual void ShowPrintProgress(const std::string& /*caption*/, const std::string& /*label*/,
                                   const std::string& /*button*/, std::function<void()> /*cancel*/)
    {
    }
    virtual void ClosePrintProgress() {}
};
