#pragma once
#include "ui/cuiSheetLayout.h"

#include <string>

// The life of a sheet's in-place editor: where it opens over a cell, the
// commit of its text to the cell it was opened on, and Escape, which loses
// the edit. The editor control itself is the view's.
class cuiSheetEditing {
public:
    // What the editing asks of the sheet that holds it: the view's editor
    // control and the road of the committed text.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void ShowEditor(const platform::Rect& rect, const cmcCellObj& cell, const std::string& text,
                                int selStart, int selLength) = 0;
        virtual void HideEditor() = 0;
        virtual bool EditorShown() const = 0;
        virtual bool EditorHasFocus() const = 0;
        virtual std::string EditorText() const = 0;
        virtual void FocusGrid() = 0;
        // The committed text goes to the cell as typed input.
        virtual void CommitText(int column, int row, const std::string& text) = 0;
    };

    static constexpr int kEditorMaxLength = 1024;

    cuiSheetEditing(cuiSheetLayout& layout, Host& host) : layout_(layout), host_(host) {}
    cuiSheetEditing(const cuiSheetEditing&) = delete;
    cuiSheetEditing& operator=(const cuiSheetEditing&) = delete;

    // Shows the editor over the cell; in a cell taller than one text line
    // (lineHeight) it is one line high, placed by the cell's vertical
    // alignment. A cell without size gets no editor.
    void Open(int column, int row, const std::string& text, int selStart, int selLength, int lineHeight);
    // Commits the shown editor's text and hides it.
    void EditorExit();
    // Commits and gives the grid the focus.
    void Leave();
    // Hides the editor without committing (Escape).
    void Cancel();
    // Hides the editor; with focusBack a focused editor commits first and
    // the grid takes the focus.
    void CloseEditor(bool focusBack);
    bool Shown() const { return host_.EditorShown(); }
    int Col() const { return col_; }
    int Row() const { return row_; }

private:
    cuiSheetLayout& layout_;
    Host& host_;
    // Set while the editor is hidden without a commit: the view may report
    // the editor's exit as it hides.
    bool holdExit_ = false;
    int col_ = -1;
    int row_ = -1;
};
