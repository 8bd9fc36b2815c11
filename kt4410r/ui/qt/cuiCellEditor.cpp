/*
 * Extends QLineEdit so a sheet can take keys first and learn when editing ends. The editor starts
 * hidden, with the editing layer's maximum length.
 */
#include "ui/qt/cuiCellEditor.h"

#include "ui/qt/cuiGrid.h"
#include "ui/cuiSheetEditing.h"

#include <QKeyEvent>

cuiCellEditor::cuiCellEditor(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setMaxLength(cuiSheetEditing::kEditorMaxLength);
    hide();
}

void cuiCellEditor::keyPressEvent(QKeyEvent* event)
{
    const int vk = cuiGrid::VirtualKey(event->key());
    // Only keys that map to a virtual key reach the handler. A true return swallows the key;
    // otherwise the line edit handles it.
    if (vk != 0 && onKeyDown_ && onKeyDown_(vk, cuiGrid::ShiftState(event->modifiers()))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void cuiCellEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus while hidden is not an exit.
    if (onExit_ && !isHidden()) {
        onExit_();
    }
}
