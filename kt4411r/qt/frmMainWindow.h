#pragma once
#include "model/MainView.h"
#include "qt/QtListView.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kt4411r {

class frmMain;

// The main window: a thin Qt shell over frmMain's logic.
class frmMainWindow : public QMainWindow, public MainView {
    Q_OBJECT
public:
    explicit frmMainWindow(QWidget* parent = nullptr);
    ~frmMainWindow() override;

    // Connects the window's keys, buttons and menus to the logic.
    void Bind(frmMain* logic) { logic_ = logic; }
    // Runs when the window is closed, before it goes.
    void SetOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    QListWidget* ConsoleList() const { return console_; }
    QPushButton* Button(int index) const { return cmd_[static_cast<size_t>(index)]; }
    QAction* PortAction(int port) const { return portActions_[static_cast<size_t>(port)]; }
    QAction* ReleaseAction(int seconds) const { return releaseActions_[static_cast<size_t>(seconds)]; }
    QString TitleText() const;
    // Centres the window, frame included, across the screen's work area (with
    // three tenths of the spare height above it); the program does it once,
    // after the window is first shown.
    void PlaceOnScreen();
    QString ComBusyText() const;

    // MainView
    ListView& lboConsole() override { return consoleView_; }
    ListView& lbo01(int panel) override { return panel == 1 ? daView_ : adView_; }
    void SetCaption(const std::string& text) override;
    void SetTitle(const std::string& text) override;
    void SetComBusy(const std::string& text, bool open) override;
    void SetCmdCaption(int index, const std::string& text) override;
    void SetCmdEnabled(int index, bool enabled) override;
    void SetCmdDefault(int index, bool isDefault) override;
    void SetFrameVisible(int index, bool visible) override;
    bool FrameVisible(int index) const override;
    void SetProgress(const std::string& text) override;
    void SetDispPara(const std::string& text) override;
    void SetMenuChecks(int comPort, int autoRelease) override;
    void FocusConsole() override;
    void FocusCmd(int index) override;
    void Beep() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildBody();

    frmMain* logic_ = nullptr;
    std::function<void()> onClose_;
    QLabel* title_ = nullptr;
    QLabel* comBusy_ = nullptr;
    QLabel* progress_ = nullptr;
    QListWidget* console_ = nullptr;
    QListWidget* ad_ = nullptr;
    QListWidget* da_ = nullptr;
    QPlainTextEdit* dispPara_ = nullptr;
    std::array<QPushButton*, 3> cmd_{};
    std::array<QFrame*, 4> frames_{};
    std::array<QAction*, 5> portActions_{};
    std::array<QAction*, 6> releaseActions_{};
    QtListView consoleView_{nullptr};
    QtListView adView_{nullptr};
    QtListView daView_{nullptr};
};

}  // namespace kt4411r
