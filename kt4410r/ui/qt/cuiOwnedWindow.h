#pragma once
#include "core/cmcCellCapsule.h"
#include "platform/Desktop.h"
#include "ui/qt/cuiWindowEnv.h"

#include <QWidget>

class QBoxLayout;
class QFrame;
class QPushButton;
class QVBoxLayout;

#include <optional>
#include <string>

struct cmcEvMsg;

// A window opened from a cell (a drop-down list or editor): a borderless tool
// window over the owner cell's window, placed under the cell, which hides and
// deletes itself when the user is done with it.
//
// - Commit hands the result (if the window has one) back to the owner cell,
//   once, through HandBackToOwner, and closes.
// - Cancel closes and hands nothing back: Escape anywhere in the window, and
//   the owner sheet closing (EV_OwnerClosed with the owner's grid).
// - Leaving the window (it loses activation) and EV_CommitEdits commit what an
//   editor holds, when it may; a list just closes.
// - Release closes: the window hides at once and is deleted on the next turn
//   of the event loop. A window hidden by anything else (a drop-down sheet
//   hides its window after a choice) is released too.
class cuiOwnedWindow : public QWidget {
    Q_OBJECT
public:
    ~cuiOwnedWindow() override;

    void Commit();
    void Cancel();
    // What leaving the window does: Commit while nothing cancelled it and the
    // result may go (CanCommit), otherwise Release.
    void Leave();
    void Release();
    bool Released() const { return released_; }

protected:
    cuiOwnedWindow(const cmcCellCapsule& owner, const cuiWindowEnv& env);

    // Places the window under the owner cell, shows and activates it, gives
    // focus the keyboard and starts hearing the bus. With earlyKeys, keys typed
    // at the owner's window before this one becomes active come here.
    void Open(QWidget* focus, bool earlyKeys);

    // The window's raised frame filling it, and the column layout inside the
    // frame (7 pixels in from it) that the window's parts go into.
    struct RaisedFrame {
        QFrame* frame;
        QVBoxLayout* box;
    };
    RaisedFrame AddRaisedFrame(int spacing);

    // Adds a row with OK (the default button; commits) and Cancel at its
    // right end to box; both buttons are children of parent.
    struct OkCancel {
        QPushButton* ok;
        QPushButton* cancel;
    };
    OkCancel AddOkCancelRow(QBoxLayout& box, QWidget* parent);

    // The text handed back to the owner cell; none for a list, whose choice
    // goes from its sheet.
    virtual std::optional<std::string> Result() const { return std::nullopt; }
    // Whether the result may go now (an editor may refuse what it holds).
    virtual bool CanCommit() const { return true; }

    // The owner cell's capsule; its cell rectangle is the window's own copy,
    // taken when it opened (the sheet's rectangle moves on as it paints), so
    // windows opened from this one's choices sit under the same cell.
    const cmcCellCapsule& Owner() const { return owner_; }
    const cuiWindowEnv& Env() const { return env_; }
    // The sheet environment of the sheets inside the window: the window's
    // texts, mark-up, dispatcher and bus.
    const cuiSheetEnv& SheetEnv() const { return sheetEnv_; }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void OnEvent(void* user, const cmcEvMsg& msg);

    cmcCellCapsule owner_;
    platform::Rect ownerRect_;
    void* ownerControl_;
    const cuiWindowEnv& env_;
    cuiSheetEnv sheetEnv_;
    bool listening_ = false;
    bool committed_ = false;
    bool cancelled_ = false;
    bool released_ = false;
};
