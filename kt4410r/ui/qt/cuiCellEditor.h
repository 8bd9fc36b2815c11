#pragma once
#include <QLineEdit>

#include <functional>

// The in-place editor of a sheet cell: one borderless line of at most 1024
// characters. Keys go to the owner first (it takes Enter, Escape and the
// moving keys); leaving the editor is the owner's exit.
class cuiCellEditor : public QLineEdit {
    Q_OBJECT
public:
    using KeyDown = std::function<bool(int virtualKey, int shift)>;
    using Exit = std::function<void()>;

    explicit cuiCellEditor(QWidget* parent);
    void SetOnKeyDown(KeyDown fn) { onKeyDown_ = std::move(fn); }
    void SetOnExit(Exit fn) { onExit_ = std::move(fn); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    KeyDown onKeyDown_;
    Exit onExit_;
};
