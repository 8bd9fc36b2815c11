/*
 * Builds a Qt menu bar or popup from layout text entries and keeps its items in step with the cell
 * dispatcher, where each body line becomes a cuiMenuItem backed by a cell. Rebuild clears the
 * root, parses the basic cell and reads the body through cuiLayoutBody::ReadLevel, which calls
 * AddItem once per line. AddItem keeps the parsed cell in the menu's ring and hangs the item on
 * the root or on its parent's drop-down. RefreshStates walks the items depth first, and AskState
 * asks each cell's state, remembering the popup cell of the last owner asked. Bus messages arrive
 * through Hear and OnEvent, and a process-wide set of live menus lets a message whose sender is
 * gone be dropped.
 */
#include "ui/qt/cuiMenu.h"

#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "ui/cuiCellState.h"
#include "ui/qt/cuiImageList.h"
#include "ui/cuiLayoutBody.h"
#include "ui/qt/cuiMenuItem.h"

#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QWidget>

#include <unordered_set>

namespace {

// A function-local static, so the set exists before the first menu registers. It holds each
// constructed menu's address until that menu's destructor erases it, and IsLive only looks
// addresses up in it.
std::unordered_set<const void*>& LiveMenus()
{
    static std::unordered_set<const void*> menus;
    return menus;
}

}  // namespace

cuiMenu::cuiMenu(QWidget* parent, QWidget* root, const cuiCommandEnv& env, std::string name, ClickHandler click)
    : parent_(parent),
      root_(root),
      env_(env),
      name_(std::move(name)),
      click_(std::move(click)),
      clickGuard_(std::make_unique<QObject>())
{
    // The default handler captures this. It stays reachable only through connections whose context
    // is clickGuard_, and those connections end when the menu and its guard go.
    if (!click_) {
        click_ = [this](cuiMenuItem& item) { OnClick(item); };
    }
    LiveMenus().insert(this);
    // The listener is keyed by this pointer and removed in the destructor, so no message reaches a
    // destroyed menu.
    if (env_.events != nullptr) {
        env_.events->Listen(&cuiMenu::Hear, this);
    }
}

cuiMenu::~cuiMenu()
{
    LiveMenus().erase(this);
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiMenu::Hear, this);
    }
    // Items may outlive the menu (they belong to their owners); none keeps a
    // cell of ours.
    for (cuiMenuItem* item : ItemsUnder(nullptr)) {
        item->ForgetCells();
    }
}

void cuiMenu::Rebuild()
{
    // Only top-level items are removed here. Sub-items have their parent item as QObject parent
    // and go with it, and the recursive ForgetCells in RemoveItem clears their cells first.
    for (cuiMenuItem* item : cuiMenuItem::ItemsOf(root_)) {
        RemoveItem(item);
    }
    // removeAction has already taken the old items off the root, so ItemsUnder no longer finds
    // them and their cells count as unused.
    PurgeCells();
    basic_.Parse(env_.markup, env_.texts.GetLine(name_ + "_BasicCell", 0), nullptr, nullptr, false);
    ReadLevel(nullptr, name_ + "_Body", 0, nullptr);
}

int cuiMenu::ReadLevel(cuiMenuItem* parent, std::string_view entry, int first, cuiMenu* ownerMenu)
{
    // The level reader handles the nesting and hands each line to AddItem with its parent item.
    // ownerMenu is forwarded unchanged, so a whole built subtree carries the same owner menu.
    return cuiLayoutBody::ReadLevel<cuiMenuItem*>(
        env_.texts, entry, first, parent,
        [this, ownerMenu](cuiMenuItem* p, const std::string& line) { return AddItem(p, line, ownerMenu); });
}

cuiMenuItem* cuiMenu::AddItem(cuiMenuItem* parent, std::string_view line, cuiMenu* ownerMenu)
{
    // Once the root widget has been deleted, no item is made and no cell is kept, and the caller
    // gets null.
    if (root_ == nullptr) {
        return nullptr;
    }
    // The cell lives in cells_, not in the item, and stays there until PurgeCells finds no item
    // under the root carrying it. Only the mark-up part of the split line is parsed.
    cmcCellObj* cell = cells_.Keep();
    cell->Parse(env_.markup, cuiLayoutBody::Split(line).markup, &basic_, nullptr, false);

    // The QObject parent decides when the item is deleted and which owner AskState sends with
    // EV_AskPopupCell. The choice goes to another menu's root when items are built for that menu,
    // otherwise to the parent item, and otherwise to this root.
    QObject* owner = ownerMenu != nullptr && ownerMenu->root_ != nullptr ? static_cast<QObject*>(ownerMenu->root_)
                     : parent != nullptr                                  ? static_cast<QObject*>(parent)
                                                                          : static_cast<QObject*>(root_);
    auto* item = new cuiMenuItem(owner, cell);
    ShowCaption(*item, cell->Caption());
    if (cell->linkText) {
        item->setShortcut(QKeySequence::fromString(QString::fromStdString(*cell->linkText), QKeySequence::PortableText));
    }
    ShowImage(*item, cell->imageIndex);

    const cuiMenu* handlerMenu = ownerMenu != nullptr ? ownerMenu : this;
    // The lambda holds its own copy of the handler. The connection context is the handler menu's
    // clickGuard_, so deleting that menu disconnects the click even though the item may live on
    // under another root.
    QObject::connect(item, &QAction::triggered, handlerMenu->clickGuard_.get(),
                     [click = handlerMenu->click_, item] { click(*item); });

    // Sub-items go into the parent item's drop-down, which is made on first use with the root as
    // its widget parent. Top-level items go straight onto the root.
    QWidget* host = parent != nullptr ? parent->SubMenu(root_) : root_.data();
    host->addAction(item);
    return item;
}

void cuiMenu::ClearItem(cuiMenuItem* item)
{
    if (item == nullptr) {
        return;
    }
    // Only the sub-items are removed. The item itself stays empty, so a later EV_BuildMenuItem,
    // which fills only empty items, can fill it again.
    for (cuiMenuItem* sub : item->SubItems()) {
        RemoveItem(sub);
    }
    PurgeCells();
}

void cuiMenu::RemoveItem(cuiMenuItem* item)
{
    // The item may be the one being clicked: it leaves its menu now and is
    // freed when control is back in the event loop.
    item->ForgetCells();
    // An action can be shown by several widgets, so it is taken off each one that lists it before
    // it is deleted.
    for (QObject* o : item->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            w->removeAction(item);
        }
    }
    item->deleteLater();
}

void cuiMenu::PurgeCells()
{
    std::unordered_set<const cmcCellObj*> used;
    // The cells still in use are exactly those of items reachable from the root through action
    // lists, including items whose cell pointer is null.
    for (const cuiMenuItem* item : ItemsUnder(nullptr)) {
        used.insert(item->Cell());
    }
    cells_.Purge([&used](const cmcCellObj* c) { return used.count(c) != 0; });
}

QList<cuiMenuItem*> cuiMenu::ItemsUnder(const cuiMenuItem* start) const
{
    // Depth first, each item before its sub-items.
    QList<cuiMenuItem*> out;
    // The recursion needs a named std::function, because a lambda cannot call itself directly.
    std::function<void(const QList<cuiMenuItem*>&)> walk = [&](const QList<cuiMenuItem*>& items) {
        for (cuiMenuItem* item : items) {
            out.push_back(item);
            walk(item->SubItems());
        }
    };
    // start itself is not part of the result; FindItem and ContainsItem check it separately.
    walk(start != nullptr ? start->SubItems() : cuiMenuItem::ItemsOf(root_));
    return out;
}

cuiMenuItem* cuiMenu::FindItem(cuiMenuItem* start, int cellId) const
{
    // Items are checked depth first. Example: with root items A (id 1, sub-item B with id 5) and C
    // (id 5), FindItem(nullptr, 5) returns B, because A's subtree is walked before C. Items whose
    // cells were forgotten are skipped.
    if (start != nullptr && start->Cell() != nullptr && start->Cell()->cellId == cellId) {
        return start;
    }
    for (cuiMenuItem* item : ItemsUnder(start)) {
        if (item->Cell() != nullptr && item->Cell()->cellId == cellId) {
            return item;
        }
    }
    return nullptr;
}

cuiMenuItem* cuiMenu::ContainsItem(cuiMenuItem* start, const cuiMenuItem* item) const
{
    if (item == nullptr) {
        return nullptr;
    }
    if (start == item) {
        return start;
    }
    for (cuiMenuItem* i : ItemsUnder(start)) {
        if (i == item) {
            return i;
        }
    }
    return nullptr;
}

int cuiMenu::SubItemCount(int cellId) const
{
    const cuiMenuItem* item = FindItem(nullptr, cellId);
    // Returning -1 tells a missing item apart from an item that exists but has no sub-items.
    return item == nullptr ? -1 : static_cast<int>(item->SubItems().size());
}

bool cuiMenu::IsLive(const void* menu)
{
    return LiveMenus().count(menu) != 0;
}

void cuiMenu::RefreshStates(cuiMenuItem* item)
{
    // Clearing the cache makes each refresh ask EV_AskPopupCell at least once. Within the walk
    // only the most recent owner is remembered, so owners X, X, Y, X cost three asks.
    ownerCached_ = false;
    cachedOwner_ = nullptr;
    if (item != nullptr) {
        AskState(*item);
    }
    for (cuiMenuItem* sub : ItemsUnder(item)) {
        AskState(*sub);
    }
}

void cuiMenu::AskState(cuiMenuItem& item)
{
    // state_ is reused for every item and is cleared first, so no field set for one item carries
    // over to the next.
    state_.Clear();
    state_.owner = parent_;
    state_.cell = item.Cell();
    if (!ownerCached_ || item.Owner() != cachedOwner_) {
        AskPopupOwner(item.Owner());
    }
    state_.parent = popupCapsule_.get();
    cmcCellObj* cell = item.Cell();
    // An item whose cell was forgotten is shown unchecked and without a check box. Its visibility,
    // enabled state and text are left as they were.
    if (cell == nullptr) {
        item.setChecked(false);
        item.setCheckable(false);
        return;
    }
    const cuiCellState s = AskCellState(state_, *cell, 0, env_.dispatch);
    // Checkable follows checked, so an item that is not checked shows no check mark at all.
    item.setCheckable(s.checked);
    item.setChecked(s.checked);
    item.setVisible(!s.hidden);
    item.setEnabled(!s.disabled);
    if (s.captionSet && item.text() != QString::fromStdString(cell->Caption())) {
        ShowCaption(item, cell->Caption());
    }
    // The index is compared so that the icon is only looked up again when the cell's image index
    // has changed.
    if (item.ImageIndex() != cell->imageIndex) {
        ShowImage(item, cell->imageIndex);
    }
}

void cuiMenu::AskPopupOwner(QObject* owner)
{
    // The previous capsule is dropped first. With no bus, no answer or no cell in the answer,
    // state_.parent ends up null.
    popupCapsule_.reset();
    if (env_.events != nullptr) {
        const cmcEvAns* answer = env_.events->Ask(EV_AskPopupCell, owner, 0);
        const cmcCellObj* cell = answer != nullptr ? answer->Item<cmcCellObj>() : nullptr;
        if (cell != nullptr) {
            popupCell_.Assign(*cell);
            popupCapsule_ = std::make_unique<cmcCellCapsule>();
            popupCapsule_->cell = &popupCell_;
        }
    }
    // The owner is remembered even when no cell came back, so the same owner is not asked again
    // until the next refresh.
    cachedOwner_ = owner;
    ownerCached_ = true;
}

void cuiMenu::OnClick(cuiMenuItem& item)
{
    // A click counts only for an item still under this menu's root that still carries a cell. A
    // click on a removed or forgotten item does nothing.
    if (ContainsItem(nullptr, &item) == nullptr || item.Cell() == nullptr) {
        return;
    }
    cmcCellCapsule capsule;
    capsule.owner = parent_;
    capsule.cell = item.Cell();
    capsule.command = cmcCellCapsule::kExecute;
    cmcCellObj popupCell;
    cmcCellCapsule popupCapsule;
    if (env_.events != nullptr) {
        // Unlike AskState, this asks with no owner. The popup cell and its capsule are locals that
        // live only for this one dispatch.
        const cmcEvAns* answer = env_.events->Ask(EV_AskPopupCell, nullptr, 0);
        const cmcCellObj* cell = answer != nullptr ? answer->Item<cmcCellObj>() : nullptr;
        if (cell != nullptr) {
            popupCell.Assign(*cell);
            popupCapsule.cell = &popupCell;
            capsule.parent = &popupCapsule;
        }
    }
    if (env_.dispatch) {
        env_.dispatch(capsule);
    }
    // The command may change checks, captions or visibility, so every item's state is asked again
    // afterwards.
    RefreshStates(nullptr);
}

void cuiMenu::ShowCaption(cuiMenuItem& item, const std::string& caption)
{
    // A caption of a single "-" is a separator line, as menu layouts write it.
    // A separator keeps no text: some styles draw the text of a separator.
    const bool separator = caption == "-";
    item.setSeparator(separator);
    item.setText(separator ? QString() : QString::fromStdString(caption));
}

void cuiMenu::ShowImage(cuiMenuItem& item, int image)
{
    item.SetImageIndex(image);
    // The index is stored even without an image list, so AskState can still tell when it changes.
    if (images_ != nullptr) {
        item.setIcon(images_->Icon(image));
    }
}

void cuiMenu::Hear(void* user, const cmcEvMsg& msg)
{
    // user is the this pointer registered with Listen in the constructor.
    static_cast<cuiMenu*>(user)->OnEvent(msg);
}

void cuiMenu::OnEvent(const cmcEvMsg& msg)
{
    switch (msg.code) {
    case EV_RefreshMenu:
        RefreshStates(nullptr);
        break;
    case EV_ClearMenuItem:
        // The message value is the cell id. If no item has that id, ClearItem receives null and
        // returns at once.
        ClearItem(FindItem(nullptr, static_cast<int>(msg.value)));
        break;
    case EV_BuildMenuItem: {
        // A null object means this menu is the sender. A non-null sender that is not live is
        // dropped, because ReadLevel would read its root and click handler.
        if (msg.object != nullptr && !IsLive(msg.object)) {
            break;
        }
        // Only an empty item is filled. The frame posts its placeholder while
        // the edit item is empty, and every refresh before the queue runs
        // posts it again: the first fills the item and the others find it
        // full, as does one that arrives after a sheet has filled it.
        cuiMenuItem* item = FindItem(nullptr, static_cast<int>(msg.value));
        if (item != nullptr && item->SubItems().isEmpty()) {
            // The entry name is the message text plus "_Body". Passing the sender as ownerMenu
            // puts the new items under the sender's root and gives them its click handler.
            ReadLevel(item, std::string(msg.Text()) + "_Body", 0, static_cast<cuiMenu*>(msg.object));
            // The new items show their states at once, not from the next
            // refresh on.
            RefreshStates(item);
        }
        break;
    }
    default:
        break;
    }
}
