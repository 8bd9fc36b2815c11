/*
 * Builds and keeps the tree view of a panel. Build reads the basic cell and the body entry, and
 * AddNode turns each body line into a tree item that holds a raw pointer to a cell kept in cells_.
 * Deleting items never frees cells by itself; each removal path ends in PurgeCells, which walks
 * the remaining items and frees the cells none of them points to. Overlays are stored per item
 * beside the image index, and the icon is rebuilt from both. An EV_OwnerClosed for the panel runs
 * Close, which deletes the view before clearing the cells.
 */
#include "ui/qt/cuiTree.h"

#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "ui/qt/ClassicStyle.h"
#include "ui/LayoutText.h"
#include "ui/qt/cuiImageList.h"
#include "ui/cuiLayoutBody.h"

#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

cuiTree::cuiTree(QWidget* panel, const cuiCommandEnv& env, std::string name, cuiImageList* images)
    : panel_(panel), env_(env), name_(std::move(name)), images_(images)
{
    // The view is parented to the panel, so the panel may delete it first; view_ is a QPointer and
    // reads null afterwards, which the methods check before use.
    view_ = new QTreeWidget(panel);
    view_->setColumnCount(1);
    view_->setHeaderHidden(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (images_ != nullptr) {
        view_->setIconSize(images_->Size());
    }
    // The selected node stays marked when the tree loses the focus.
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    view_->setPalette(pal);
    // The view is added to a layout only when the panel has one; otherwise it is just a child
    // widget of the panel.
    if (panel != nullptr && panel->layout() != nullptr) {
        panel->layout()->addWidget(view_);
    }
    if (env_.events != nullptr) {
        // Registered with this object as user data; the destructor and Close both unregister, so
        // Hear is not called after either.
        env_.events->Listen(&cuiTree::Hear, this);
    }
}

cuiTree::~cuiTree()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiTree::Hear, this);
    }
    if (view_ != nullptr) {
        // Nodes go before the cells they point to.
        view_->hide();
        delete view_.data();
    }
}

void cuiTree::Build()
{
    // After Close the view is gone, and Build does nothing.
    if (view_ == nullptr) {
        return;
    }
    basic_.Parse(env_.markup, env_.texts.GetLine(name_ + "_BasicCell", 0), nullptr, nullptr, false);
    ApplyBasicLook();
    // The nodes are built apart from the view and handed to it in one call:
    // a node added to a shown tree, and each of its settings, would be
    // announced to the view one by one.
    QTreeWidgetItem apart;
    // apart is a stack item: takeChildren detaches the read nodes from it, so its destructor
    // deletes none of them.
    ReadLevel(&apart, name_ + "_Body", 0);
    view_->addTopLevelItems(apart.takeChildren());
    // An empty body leaves no top-level item, and nothing is expanded.
    if (QTreeWidgetItem* first = view_->topLevelItem(0)) {
        first->setExpanded(true);
    }
    if (images_ != nullptr) {
        images_->RegisterMarkOverlays();
    }
}

int cuiTree::ReadLevel(QTreeWidgetItem* parent, std::string_view entry, int first)
{
    // AddNode is the node factory, so every level the shared reader walks becomes tree items; the
    // count of lines used is passed back unchanged.
    return cuiLayoutBody::ReadLevel<QTreeWidgetItem*>(
        env_.texts, entry, first, parent,
        [this](QTreeWidgetItem* p, const std::string& line) { return AddNode(p, line); });
}

QTreeWidgetItem* cuiTree::AddNode(QTreeWidgetItem* parent, std::string_view line)
{
    if (view_ == nullptr) {
        return nullptr;
    }
    // The cell lives in cells_ and the item holds only its address, so the cell must outlive the
    // item; basic_ is passed as the parent cell.
    cmcCellObj* cell = KeepCell();
    cell->Parse(env_.markup, cuiLayoutBody::Split(line).markup, &basic_, nullptr, false);
    auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view_.data());
    node->setText(0, QString::fromStdString(cell->Caption()));
    node->setData(0, kCellRole, QVariant::fromValue(static_cast<void*>(cell)));
    // The overlay is set to -1 before the image because UpdateIcon reads both roles, and an unset
    // overlay role would read as 0 there.
    node->setData(0, kOverlayRole, -1);
    SetNodeImage(node, cell->imageIndex);
    return node;
}

void cuiTree::DeleteChildren(QTreeWidgetItem* node)
{
    if (node == nullptr) {
        return;
    }
    // Deleting an item takes it out of its parent, so index 0 is the next child until none are
    // left.
    while (node->childCount() > 0) {
        delete node->child(0);
    }
    PurgeCells();
}

int cuiTree::PurgeCells()
{
    // Walks every item at every level; with no view the set stays empty and every cell is freed.
    std::unordered_set<const cmcCellObj*> used;
    if (view_ != nullptr) {
        for (QTreeWidgetItemIterator it(view_.data()); *it != nullptr; ++it) {
            used.insert(NodeCell(*it));
        }
    }
    return cells_.Purge([&used](const cmcCellObj* c) { return used.count(c) != 0; });
}

int cuiTree::RemoveFlaggedNodes(uint8_t mask)
{
    if (view_ == nullptr || mask == 0) {
        return 0;
    }
    // The iterator visits a parent before its children, so a flagged ancestor is already listed
    // when a descendant is reached. Only the top-most flagged nodes are deleted, after the walk,
    // since deleting a parent deletes its subtree. Example: flagged A with flagged child B gives
    // the list [A] and a result of 1.
    std::vector<QTreeWidgetItem*> flagged;
    for (QTreeWidgetItemIterator it(view_.data()); *it != nullptr; ++it) {
        const cmcCellObj* cell = NodeCell(*it);
        if (cell == nullptr || (cell->stateFlags & mask) == 0) {
            continue;
        }
        // A node inside a flagged branch goes with the branch.
        bool inside = false;
        for (const QTreeWidgetItem* p = (*it)->parent(); p != nullptr && !inside; p = p->parent()) {
            inside = std::find(flagged.begin(), flagged.end(), p) != flagged.end();
        }
        if (!inside) {
            flagged.push_back(*it);
        }
    }
    for (QTreeWidgetItem* node : flagged) {
        delete node;
    }
    PurgeCells();
    return static_cast<int>(flagged.size());
}

void cuiTree::RemoveSheetNode(std::string_view name)
{
    QTreeWidgetItem* node = FindSheetNode(name);
    if (node == nullptr) {
        return;
    }
    QTreeWidgetItem* parent = node->parent();
    delete node;
    // Only the immediate parent is checked, and only when the removal left it childless; a parent
    // with a non-empty link is kept.
    if (parent != nullptr && parent->childCount() == 0) {
        const cmcCellObj* cell = NodeCell(parent);
        if (cell == nullptr || !cell->linkText || cell->linkText->empty()) {
            delete parent;
        }
    }
    PurgeCells();
}

QTreeWidgetItem* cuiTree::FindSheetNode(std::string_view name) const
{
    if (view_ == nullptr) {
        return nullptr;
    }
    for (QTreeWidgetItemIterator it(view_.data()); *it != nullptr; ++it) {
        const cmcCellObj* cell = NodeCell(*it);
        if (cell != nullptr && cell->linkText && SplitSheetLink(*cell->linkText).name == name) {
            return *it;
        }
    }
    return nullptr;
}

QTreeWidgetItem* cuiTree::NodeBefore(const QTreeWidgetItem* node) const
{
    if (view_ == nullptr || node == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* before = nullptr;
    // before trails the iterator by one item; a node not found in the tree gives none, like the
    // first node.
    for (QTreeWidgetItemIterator it(view_.data()); *it != nullptr; ++it) {
        if (*it == node) {
            return before;
        }
        before = *it;
    }
    return nullptr;
}

QTreeWidgetItem* cuiTree::FindNode(std::string_view link) const
{
    if (view_ == nullptr) {
        return nullptr;
    }
    for (QTreeWidgetItemIterator it(view_.data()); *it != nullptr; ++it) {
        const cmcCellObj* cell = NodeCell(*it);
        if (cell != nullptr && cell->linkText && *cell->linkText == link) {
            return *it;
        }
    }
    return nullptr;
}

cmcCellObj* cuiTree::SelectedCell() const
{
    // The current item can be set while not selected; both are required.
    if (view_ == nullptr || view_->currentItem() == nullptr || !view_->currentItem()->isSelected()) {
        return nullptr;
    }
    return NodeCell(view_->currentItem());
}

cmcCellObj* cuiTree::NodeCell(const QTreeWidgetItem* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    // Reads back the pointer AddNode stored; an item without that role yields null.
    return static_cast<cmcCellObj*>(node->data(0, kCellRole).value<void*>());
}

void cuiTree::ClearOverlays(QTreeWidgetItem* node)
{
    if (node == nullptr) {
        if (view_ != nullptr) {
            for (int i = 0; i < view_->topLevelItemCount(); ++i) {
                ClearOverlays(view_->topLevelItem(i));
            }
        }
        return;
    }
    SetNodeOverlay(node, -1);
    for (int i = 0; i < node->childCount(); ++i) {
        ClearOverlays(node->child(i));
    }
}

int cuiTree::MarkNodes(QTreeWidgetItem* node, const std::vector<std::string>& links, int overlay)
{
    if (node == nullptr) {
        return 0;
    }
    const cmcCellObj* cell = NodeCell(node);
    const bool listed = cell != nullptr && cell->linkText &&
                        std::find(links.begin(), links.end(), *cell->linkText) != links.end();
    int count = listed ? 1 : 0;
    // Children are marked first, so count covers the whole subtree before this node is decided.
    // Example: a collapsed node whose one child is listed returns 1 and gets the overlay; when
    // expanded, only the child does.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        count += MarkNodes(node->child(i), links, overlay);
    }
    if (listed || (count > 0 && !node->isExpanded())) {
        SetNodeOverlay(node, overlay);
    }
    return count;
}

void cuiTree::MarkDataCheck(const std::vector<std::string>& errorLinks,
                            const std::vector<std::string>& warningLinks)
{
    if (view_ == nullptr) {
        return;
    }
    // Old marks are cleared first, so a node that left both lists loses its overlay.
    ClearOverlays(nullptr);
    for (int i = view_->topLevelItemCount() - 1; i >= 0; --i) {
        MarkNodes(view_->topLevelItem(i), warningLinks, cuiImageList::kWarningOverlay);
        MarkNodes(view_->topLevelItem(i), errorLinks, cuiImageList::kErrorOverlay);
    }
}

int cuiTree::NodeOverlay(const QTreeWidgetItem* node)
{
    return node == nullptr ? -1 : node->data(0, kOverlayRole).toInt();
}

void cuiTree::SetNodeImage(QTreeWidgetItem* node, int image)
{
    if (node == nullptr) {
        return;
    }
    node->setData(0, kImageRole, image);
    UpdateIcon(node);
}

int cuiTree::NodeImage(const QTreeWidgetItem* node)
{
    return node == nullptr ? -1 : node->data(0, kImageRole).toInt();
}

void cuiTree::SetNodeOverlay(QTreeWidgetItem* node, int overlay)
{
    if (NodeOverlay(node) == overlay) {
        return;
    }
    node->setData(0, kOverlayRole, overlay);
    UpdateIcon(node);
}

void cuiTree::UpdateIcon(QTreeWidgetItem* node)
{
    if (images_ == nullptr) {
        return;
    }
    // The icon is composed from the image index and the overlay together, so both setters end
    // here.
    node->setIcon(0, images_->Icon(NodeImage(node), NodeOverlay(node)));
}

void cuiTree::ApplyBasicLook()
{
    // The base colour comes from the basic cell; text colour and font are taken only when it has a
    // font, the font built over the view's current one.
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, ClassicColour(basic_.colour));
    view_->setPalette(pal);
    if (basic_.font != nullptr) {
        pal.setColor(QPalette::Text, ClassicColour(basic_.font->colour));
        view_->setPalette(pal);
        view_->setFont(ClassicFont(*basic_.font, view_->font()));
    }
}

void cuiTree::Hear(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<cuiTree*>(user);
    // Only the close of this tree's own panel counts; other messages on the bus are ignored.
    if (msg.code == EV_OwnerClosed && msg.value == cmcEvValue(self->panel_)) {
        self->Close();
    }
}

void cuiTree::Close()
{
    // A second Close does nothing. The view goes before cells_.Clear so that no item is left
    // pointing at a freed cell.
    if (closed_) {
        return;
    }
    closed_ = true;
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiTree::Hear, this);
    }
    if (view_ != nullptr) {
        view_->hide();
        delete view_.data();
    }
    cells_.Clear();
}
