#pragma once
#include "ui/qt/cuiOwnedWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class cuiSheet;

// The drop-down editor of a segment-display text: a one-line memo holding the
// text in its editable form, a preview in the display's segment font, and a
// picker sheet of the displayable characters ("GI_Sheet_Sel_Text", cells
// Flex0 whose index is the display code). OK, Enter, leaving the window or
// EV_CommitEdits hand the memo's text back to the owner cell (once) as a list
// choice; Cancel, Escape in the memo and the owner sheet closing drop it.
class cuiFSegText : public cuiOwnedWindow {
    Q_OBJECT
public:
    static constexpr int kMaxEditChars = 1024;
    static constexpr int kPreviewColumns = 16;

    cuiFSegText(const cmcCellCapsule& owner, const cuiWindowEnv& env, std::vector<uint8_t> text, bool selectAll,
                int fieldLength, std::vector<uint8_t> userTable);
    ~cuiFSegText() override;

    QLineEdit& Memo() { return *memo_; }
    QWidget& Preview() { return *preview_; }
    cuiSheet& Picker() { return *picker_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }
    const std::vector<uint8_t>& Text() const { return text_; }

    int HandleCell(cmcCellCapsule& capsule, bool notify);
    void InsertChar(int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<std::string> Result() const override;

private:
    void BuildWindow(bool selectAll);
    void MemoChanged();
    void PaintPreview();

    std::vector<uint8_t> userTable_;
    int fieldLength_;
    std::vector<uint8_t> text_;
    QLineEdit* memo_ = nullptr;
    QWidget* preview_ = nullptr;
    cuiSheet* picker_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
