/*
 * Ties a QAction to a cell borrowed from its menu and to an optional drop-down of sub-items.
 * Sub-items are found by reading the drop-down's action list, so the Qt widgets themselves form
 * the item tree.
 */
#include "ui/qt/cuiMenuItem.h"

#include <QMenu>
#include <QWidget>

cuiMenuItem::cuiMenuItem(QObject* owner, cmcCellObj* cell) : QAction(owner), cell_(cell) {}

cuiMenuItem::~cuiMenuItem()
{
    if (sub_ != nullptr) {
        // The drop-down's widget parent is the menu root, not this item, so it is deleted here.
        // sub_ is a QPointer, so a drop-down deleted elsewhere reads null and is skipped.
        delete sub_.data();
    }
}

void cuiMenuItem::ForgetCells()
{
    cell_ = nullptr;
    for (cuiMenuItem* sub : SubItems()) {
        sub->ForgetCells();
    }
}

QMenu* cuiMenuItem::SubMenu(QWidget* menuParent)
{
    if (sub_ == nullptr) {
        sub_ = new QMenu(menuParent);
        setMenu(sub_.data());
    }
    return sub_;
}

QList<cuiMenuItem*> cuiMenuItem::SubItems() const
{
    return sub_ == nullptr ? QList<cuiMenuItem*>() : ItemsOf(sub_.data());
}

QList<cuiMenuItem*> cuiMenuItem::ItemsOf(const QWidget* widget)
{
    QList<cuiMenuItem*> out;
    if (widget == nullptr) {
        return out;
    }
    for (QAction* a : widget->actions()) {
        // Only actions of type cuiMenuItem are returned; any other action on the widget is
        // skipped.
        if (auto* item = dynamic_cast<cuiMenuItem*>(a)) {
            out.push_back(item);
        }
    }
    return out;
}
