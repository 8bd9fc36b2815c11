#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// A drop-down opened by a typed key is not the active window at once: the
// window system moves the keyboard focus to it a moment later, and keys typed
// meanwhile are still delivered to the window it drops from (to the owner
// sheet's grid, where each would open another drop-down and the text would
// be lost). While the drop-down is shown, EarlyKeys hands every key meant for
// a widget of that window to the drop-down's focus widget, in the order they
// came. (A click on that window closes the drop-down, so no key meant for it
// is taken.)
class EarlyKeys : public QObject {
public:
    // Lives as a child of dropDown.
    explicit EarlyKeys(QWidget& dropDown);
    ~EarlyKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Stop();

    QPointer<QWidget> dropDown_;
    bool watching_ = true;
};
