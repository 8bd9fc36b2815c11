#pragma once
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "ui/cuiCellRing.h"
#include "ui/cuiCommandEnv.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QObject;
class QWidget;
class cuiImageList;
class cuiMenuItem;
struct cmcEvMsg;

// Fills a menu bar or a popup menu (the root) with items read from the layout
// entries "<name>_BasicCell" (the parent cell of every item's cell) and
// "<name>_Body" (one item per line, nested by leading "+" as in the tree).
// Every item is a cell: caption, shortcut (the cell's link text, e.g.
// "Ctrl+S") and image come from its mark-up, its state (checked, hidden,
// disabled, caption) is asked from the cell dispatcher, and a click runs the
// item's click handler, by default command 13 on its cell.
//
// The bus drives it: EV_RefreshMenu asks every state again; EV_ClearMenuItem
// and EV_BuildMenuItem empty and refill one item (the main menu's edit item
// shows the items of the popup menu of the sheet cell under the cursor, built
// by the sheet's own cuiMenu, whose click handler they carry). A build fills
// only an empty item and asks the new items' states at once. While a state
// is asked, EV_AskPopupCell with the item's owner lets a sheet hand over the
// cell its popup menu was opened on, which becomes the parent capsule.
//
// The menu owns the cells of its items; the items belong to their owners.
// EV_BuildMenuItem carries the sending cuiMenu as its object (none: this
// menu); a message from a menu that no longer exists is ignored, and items
// whose click handler's menu went away no longer click.
class cuiMenu {
public:
    using ClickHandler = std::function<void(cuiMenuItem& item)>;

    // parent: the form or grid that hosts the menu (the capsules' owner);
    // root: the menu bar or popup menu to fill. Without a click handler a
    // click goes to OnClick.
    cuiMenu(QWidget* parent, QWidget* root, const cuiCommandEnv& env, std::string name,
            ClickHandler click = nullptr);
    ~cuiMenu();
    cuiMenu(const cuiMenu&) = delete;
    cuiMenu& operator=(const cuiMenu&) = delete;

    // Item images come from this list (none: no images).
    void SetImages(const cuiImageList* images) { images_ = images; }

    // Removes every item under the root and reads the layout again.
    void Rebuild();
    // Reads one level of entry from line first under parent (none: the root);
    // the items carry ownerMenu's click handler and belong to its root when
    // ownerMenu is given. Returns the lines used.
    int ReadLevel(cuiMenuItem* parent, std::string_view entry, int first, cuiMenu* ownerMenu);
    cuiMenuItem* AddItem(cuiMenuItem* parent, std::string_view line, cuiMenu* ownerMenu);
    // Deletes every sub-item of item and frees the cells no item under the
    // root carries any more.
    void ClearItem(cuiMenuItem* item);
    // Depth first, an item before its sub-items: the first item under start
    // (none: the root) whose cell has cellId.
    cuiMenuItem* FindItem(cuiMenuItem* start, int cellId) const;
    // item when it lies under start (none: the root), else none.
    cuiMenuItem* ContainsItem(cuiMenuItem* start, const cuiMenuItem* item) const;
    // Asks the states of item (none: the root) and of every item under it.
    void RefreshStates(cuiMenuItem* item);
    // The default click: command 13 on the item's cell, with the cell a popup
    // menu was opened on (if any) as parent capsule; then every state again.
    void OnClick(cuiMenuItem& item);

    // Number of sub-items of the first item with cellId; -1 without such an item.
    int SubItemCount(int cellId) const;
    // Whether menu is a live cuiMenu (EV_BuildMenuItem names its sender by
    // an untyped pointer, and a queued message may outlive the sender).
    static bool IsLive(const void* menu);

    QWidget* Root() const { return root_; }
    QWidget* ParentControl() const { return parent_; }
    const std::string& Name() const { return name_; }
    int CellCount() const { return cells_.Size(); }

private:
    static void Hear(void* user, const cmcEvMsg& msg);
    void OnEvent(const cmcEvMsg& msg);
    void RemoveItem(cuiMenuItem* item);
    void AskState(cuiMenuItem& item);
    void AskPopupOwner(QObject* owner);
    void ShowCaption(cuiMenuItem& item, const std::string& caption);
    void ShowImage(cuiMenuItem& item, int image);
    void PurgeCells();
    QList<cuiMenuItem*> ItemsUnder(const cuiMenuItem* start) const;

    QWidget* parent_;
    QPointer<QWidget> root_;
    cuiCommandEnv env_;
    std::string name_;
    ClickHandler click_;
    const cuiImageList* images_ = nullptr;
    cmcCellObj basic_;
    cuiCellRing cells_;
    // Connections of the items' click handlers end with the menu.
    std::unique_ptr<QObject> clickGuard_;
    // The owner whose popup cell was asked last, while it is remembered.
    QObject* cachedOwner_ = nullptr;
    bool ownerCached_ = false;
    cmcCellCapsule state_;
    cmcCellObj popupCell_;
    std::unique_ptr<cmcCellCapsule> popupCapsule_;
};
