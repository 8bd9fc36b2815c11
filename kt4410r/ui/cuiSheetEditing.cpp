/*
 * Positions the view's in-place editor over a grid cell and sends its text back through the host.
 * Open records the cell that EditorExit later commits to. Cancel sets holdExit_ while hiding, so
 * an exit the view reports during that hide commits nothing.
 */
#include "ui/cuiSheetEditing.h"

void cuiSheetEditing::Open(int column, int row, const std::string& text, int selStart, int selLength,
                           int lineHeight)
{
    const platform::Rect cell = layout_.Grid().CellRect(column, row);
    // A cell under one pixel wide or two pixels high gets no editor, and the recorded cell stays
    // unchanged.
    if (cell.width < 1 || cell.height - 1 <= 0) {
        return;
    }
    const cmcCellObj& obj = layout_.CellAt(column, row);
    platform::Rect rect = cell;
    if (lineHeight < cell.height) {
        rect.height = lineHeight;
        // Alignment 1 centres the line and 2 puts it at the bottom; any other value keeps the
        // cell's top.
        const int valign = (obj.layoutFlags & cmcCellObj::kAlignVMask) >> 2;
        if (valign == 1) {
            // E.g. top 100, height 40, lineHeight 16 gives an editor top of 112.
            rect.top = cell.top + (cell.height - lineHeight) / 2;
        } else if (valign == 2) {
            rect.top = cell.Bottom() - lineHeight - 1;
        }
    }
    host_.ShowEditor(rect, obj, text.substr(0, kEditorMaxLength), selStart, selLength);
    col_ = column;
    row_ = row;
}

void cuiSheetEditing::EditorExit()
{
    if (holdExit_ || !host_.EditorShown()) {
        return;
    }
    const std::string text = host_.EditorText();
    host_.HideEditor();
    host_.CommitText(col_, row_, text);
}

void cuiSheetEditing::Leave()
{
    EditorExit();
    host_.FocusGrid();
}

void cuiSheetEditing::Cancel()
{
    holdExit_ = true;
    host_.HideEditor();
    host_.FocusGrid();
    holdExit_ = false;
}

void cuiSheetEditing::CloseEditor(bool focusBack)
{
    if (!host_.EditorShown()) {
        return;
    }
    if (focusBack) {
        if (host_.EditorHasFocus()) {
            EditorExit();
        }
        host_.FocusGrid();
    }
    host_.HideEditor();
}
