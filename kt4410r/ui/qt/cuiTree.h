#pragma once
#include "core/cmcCellObj.h"
#include "ui/cuiCellRing.h"
#include "ui/cuiCommandEnv.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class cuiImageList;
struct cmcEvMsg;

// The navigation tree of the main window: a read-only tree view whose nodes
// are cells read from the layout entries "<name>_BasicCell" (the parent cell
// of every node; its font and colour are the view's) and "<name>_Body" (one
// node per line, nested by leading "+"). A node shows its cell's caption and
// image; the cell's link names the sheet it opens. Nodes whose links the data
// check lists carry the error or warning overlay.
//
// The tree owns the cells of its nodes; a node only borrows its cell, so cells
// of deleted nodes stay until PurgeCells. The view lives in the parent panel.
// When the panel closes (EV_OwnerClosed with the panel as value) the tree
// closes itself: the view and the cells go, and the object stays an empty
// tree until its owner deletes it.
class cuiTree {
public:
    // Item data roles.
    static constexpr int kCellRole = 0x0100;     // Qt::UserRole: the node's cell
    static constexpr int kImageRole = 0x0101;    // the node's image index
    static constexpr int kOverlayRole = 0x0102;  // the overlay index, or -1

    // Build registers the error and warning marks as the image list's overlays.
    cuiTree(QWidget* panel, const cuiCommandEnv& env, std::string name, cuiImageList* images);
    virtual ~cuiTree();
    cuiTree(const cuiTree&) = delete;
    cuiTree& operator=(const cuiTree&) = delete;

    // Reads the basic cell and the body; the first node is expanded.
    void Build();
    // Reads one level of entry from line first under parent (none: top level);
    // returns the lines used.
    int ReadLevel(QTreeWidgetItem* parent, std::string_view entry, int first);
    // Adds the node of one body line under parent (none: top level).
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, std::string_view line);
    // Deletes every child of node, then purges the cells no node uses.
    void DeleteChildren(QTreeWidgetItem* node);

    cmcCellObj* KeepCell() { return cells_.Keep(); }
    bool DropCell(const cmcCellObj* cell) { return cells_.Drop(cell); }
    // Frees every owned cell that is the cell of no node; returns how many.
    int PurgeCells();
    int CellCount() const { return cells_.Size(); }

    // Deletes every node whose cell has one of the state bits of mask, with
    // its subtree, then purges the cells no node uses; returns how many.
    int RemoveFlaggedNodes(uint8_t mask);
    // Deletes the node of the sheet name (see FindSheetNode), and its parent
    // when that has no sheet of its own and is left without children.
    void RemoveSheetNode(std::string_view name);

    // The first node, top to bottom through every level, whose cell's link
    // text is exactly link; none when there is no such node.
    QTreeWidgetItem* FindNode(std::string_view link) const;
    // The first node whose link opens the sheet of layout name, whatever
    // its style and parameter; none when there is no such node.
    QTreeWidgetItem* FindSheetNode(std::string_view name) const;
    // The node before node, top to bottom through every level (expanded or
    // not); none for the first node.
    QTreeWidgetItem* NodeBefore(const QTreeWidgetItem* node) const;
    cmcCellObj* SelectedCell() const;
    static cmcCellObj* NodeCell(const QTreeWidgetItem* node);

    // Removes the overlay from node and its descendants (none: every node).
    void ClearOverlays(QTreeWidgetItem* node);
    // Marks node's subtree: a node whose link is listed gets overlay, and so
    // does a collapsed node with a listed descendant (it stands for its hidden
    // children). Returns the number of listed nodes in the subtree.
    int MarkNodes(QTreeWidgetItem* node, const std::vector<std::string>& links, int overlay);
    static int NodeOverlay(const QTreeWidgetItem* node);
    // The data check's marks over the whole tree (the main form's MarkTree):
    // every overlay cleared, then each top-level branch marked with the
    // warning links and then the error links, so an error mark wins where
    // both meet.
    void MarkDataCheck(const std::vector<std::string>& errorLinks, const std::vector<std::string>& warningLinks);

    // Image shown by node, kept for the overlay's sake.
    void SetNodeImage(QTreeWidgetItem* node, int image);
    static int NodeImage(const QTreeWidgetItem* node);

    QTreeWidget* View() const { return view_; }
    QWidget* Panel() const { return panel_; }
    const std::string& Name() const { return name_; }
    const cmcCellObj& BasicCell() const { return basic_; }
    bool Closed() const { return closed_; }

protected:
    const cuiCommandEnv& Env() const { return env_; }
    const cuiImageList* Images() const { return images_; }

private:
    static void Hear(void* user, const cmcEvMsg& msg);
    void Close();
    void SetNodeOverlay(QTreeWidgetItem* node, int overlay);
    void UpdateIcon(QTreeWidgetItem* node);
    void ApplyBasicLook();

    QWidget* panel_;
    cuiCommandEnv env_;
    std::string name_;
    cuiImageList* images_;
    QPointer<QTreeWidget> view_;
    cmcCellObj basic_;
    cuiCellRing cells_;
    bool closed_ = false;
};
