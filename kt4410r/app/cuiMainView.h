#pragma once
#include "app/cuiDocument.h"
#include "platform/Desktop.h"
#include "ui/cuiPrintTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class indCloneMan;
class indProgressView;

// What the application frame asks of the main window (the caption, the busy
// cursor and the file dialogs are the document's part). The Qt main form
// implements it; the frame's logic is tested against a recording fake.
class cuiMainView : public cuiDocumentView {
public:
    // The form.
    virtual void SetFormEnabled(bool enabled) = 0;
    virtual bool FormEnabled() const = 0;
    virtual void ShowForm() = 0;
    virtual void CloseForm() = 0;
    // The form's normal placement and the tree panel's width.
    virtual platform::Rect Placement() const = 0;
    virtual int TreePanelWidth() const = 0;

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

    // The tree's branches that follow the model type, the modes and the image
    // (rebuilt on EV_ImageChanged). While a rebuild runs, selection changes
    // open no sheet.
    virtual void BeginTreeRebuild() {}
    virtual void EndTreeRebuild() {}
    // The link of the selected node; empty without one.
    virtual std::string SelectedNodeLink() const { return {}; }
    // Deletes every node whose cell has one of the state bits of mask.
    virtual void RemoveFlaggedNodes(uint8_t /*mask*/) {}
    // Deletes the node that opens the sheet of layout name, and its parent
    // when that is left without children.
    virtual void RemoveSheetNode(const std::string& /*name*/) {}
    // True when a node's link opens the sheet of layout name.
    virtual bool HasSheetNode(const std::string& /*name*/) const { return false; }
    // Adds the node of a tree body line as the last child of the node before
    // the node of the sheet beforeName (nothing without that node).
    virtual void InsertNodeBefore(const std::string& /*line*/, const std::string& /*beforeName*/) {}
    // Replaces the children of the node of the sheet name by the nodes of lines.
    virtual void ReplaceChildren(const std::string& /*name*/, const std::vector<std::string>& /*lines*/) {}
    // After a rebuild whose selection's link is no longer link: selects the
    // node of link again when there is one, else the node after the selection.
    virtual void Reselect(const std::string& /*link*/) {}

    // Dialogs and small windows.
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
