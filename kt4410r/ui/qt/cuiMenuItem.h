#pragma once
#include <QAction>
#include <QList>
#include <QPointer>

class QMenu;
class QWidget;
class cmcCellObj;

// One menu item: an action whose tag is its cell (borrowed from the menu that
// read it) and whose QObject parent is its owner: the parent item, or the root
// of the popup menu it was built for. Sub-items live in a drop-down made on
// first use; the item frees that drop-down with itself.
class cuiMenuItem : public QAction {
public:
    cuiMenuItem(QObject* owner, cmcCellObj* cell);
    ~cuiMenuItem() override;

    cmcCellObj* Cell() const { return cell_; }
    // The item and its sub-items stop pointing at cells (their cells are
    // about to go).
    void ForgetCells();
    QObject* Owner() const { return parent(); }

    int ImageIndex() const { return image_; }
    void SetImageIndex(int image) { image_ = image; }

    // The drop-down of the sub-items, made on first use with menuParent as its
    // widget parent.
    QMenu* SubMenu(QWidget* menuParent);
    QMenu* SubMenu() const { return sub_; }
    // Sub-items in display order (empty without a drop-down).
    QList<cuiMenuItem*> SubItems() const;
    // Items shown by a menu bar or menu, in display order.
    static QList<cuiMenuItem*> ItemsOf(const QWidget* widget);

private:
    cmcCellObj* cell_;
    int image_ = -1;
    QPointer<QMenu> sub_;
};
