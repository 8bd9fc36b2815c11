#pragma once
#include <QWidget>

class QPlainTextEdit;
class cmcEvMan;
struct cmcEvMsg;

// A free text window that collects the debug lines sent over the event bus
// (EV_DebugText). A line that arrives while part of the text is selected is
// dropped, so that a selection being copied stays put.
class cuiDebugWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 100;

    cuiDebugWin(QWidget* mainForm, cmcEvMan* events);
    ~cuiDebugWin() override;

    QPlainTextEdit& Memo() { return *memo_; }
    static int HeightFor(int mainFormHeight);

private:
    static void OnEvent(void* user, const cmcEvMsg& msg);

    cmcEvMan* events_;
    QPlainTextEdit* memo_ = nullptr;
};
