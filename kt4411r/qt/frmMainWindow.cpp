/*
 * Builds the menus and a body. The body holds a port label, three command buttons and four frames,
 * with only frame 0 shown at first. Menu actions, button clicks and keys go to the frmMain bound
 * through Bind. Until then logic_ is null and every handler checks it. The MainView setters write
 * into the widgets. Most of them skip the Qt call when the value is unchanged.
 */
#include "qt/frmMainWindow.h"

#include "model/frmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace kt4411r {
namespace {

QFont FixedFont()
{
    // The typewriter hint and fixed pitch let Qt pick another monospace font when Courier New is
    // missing.
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The key codes the logic knows, from Qt's.
int KeyCode(const QKeyEvent* e)
{
    // Keypad Enter maps to the separator code, and main Enter or Return maps to Return. Unmapped
    // keys give 0, which callers treat as unused.
    switch (e->key()) {
    case Qt::Key_Left: return frmMain::kKeyLeft;
    case Qt::Key_Right: return frmMain::kKeyRight;
    case Qt::Key_Return: return frmMain::kKeyReturn;
    case Qt::Key_Enter: return e->modifiers() & Qt::KeypadModifier ? frmMain::kKeySeparator : frmMain::kKeyReturn;
    case Qt::Key_F5: return frmMain::kKeyF5;
    default: return 0;
    }
}

}  // namespace

frmMainWindow::frmMainWindow(QWidget* parent) : QMainWindow(parent)
{
    BuildMenus();
    setCentralWidget(BuildBody());
    // The views are assigned only after BuildBody has created the lists. Until then they hold
    // null.
    consoleView_ = QtListView(console_);
    adView_ = QtListView(ad_);
    daView_ = QtListView(da_);
    // Never taller than nine tenths of the screen's work area.
    constexpr int kWidth = 720;
    constexpr int kHeight = 640;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // For example, a 1040 px work area gives a 936 px limit, so the height is 640. A 600 px area
    // gives 540.
    resize(kWidth, screen == nullptr ? kHeight : std::min(kHeight, screen->availableGeometry().height() * 9 / 10));
}

void frmMainWindow::PlaceOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    // For example, a 1920 px area and a 722 px frame give a left offset of 599. max(0, …) pins a
    // larger window to the area's edge.
    const int left = area.x() + std::max(0, (area.width() - frame.width()) / 2);
    // For example, a 1040 px area and a 680 px frame give a top offset of 108 (360 * 3 / 10).
    const int top = area.y() + std::max(0, (area.height() - frame.height()) * 3 / 10);
    move(left, top);
}

frmMainWindow::~frmMainWindow() = default;

void frmMainWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    connect(file->addAction("E&xit"), &QAction::triggered, this, &QWidget::close);
    QMenu* option = menuBar()->addMenu("&Option");
    QMenu* port = option->addMenu("&Port");
    // The port actions sit at indices 1 to 4, and index 0 stays null. SetMenuChecks uses the same
    // indices.
    for (int i = 1; i <= 4; ++i) {
        QAction* a = port->addAction(QString("COM &%1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] {
            // No action group is used. The checks are redrawn each tick through SetMenuChecks.
            if (logic_ != nullptr) logic_->SetComPortNo(i);
        });
        portActions_[static_cast<size_t>(i)] = a;
    }
    QMenu* release = option->addMenu("&Auto port release");
    for (int i = 0; i <= 5; ++i) {
        // Entry 0 is labelled OFF, and entries 1 to 5 are labelled in seconds.
        QAction* a = release->addAction(i == 0 ? QString("&OFF") : QString("&%1 sec").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] {
            if (logic_ != nullptr) logic_->SetComAutoRelease(i);
        });
        releaseActions_[static_cast<size_t>(i)] = a;
    }
}

QWidget* frmMainWindow::BuildBody()
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    comBusy_ = new QLabel(body);
    comBusy_->setFont(FixedFont());
    layout->addWidget(comBusy_);
    layout->addWidget(Separator(body));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmd_[static_cast<size_t>(i)] = new QPushButton(body);
        cmd_[static_cast<size_t>(i)]->setMinimumWidth(120);
        connect(cmd_[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            // The button's index 0 to 2 goes straight to ClickCmd.
            if (logic_ != nullptr) logic_->ClickCmd(i);
        });
        buttons->addWidget(cmd_[static_cast<size_t>(i)]);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // Frame 0: the title while nothing can be edited.
    frames_[0] = new QFrame(body);
    auto* shield = new QVBoxLayout(frames_[0]);
    title_ = new QLabel(frames_[0]);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(FixedFont());
    progress_ = new QLabel(frames_[0]);
    progress_->setAlignment(Qt::AlignCenter);
    progress_->setFont(FixedFont());
    shield->addStretch();
    shield->addWidget(title_);
    shield->addWidget(progress_);
    shield->addStretch();

    // Frame 1 holds frame 2 (the A/D and D/A panels) and the console.
    frames_[1] = new QFrame(body);
    auto* edit = new QVBoxLayout(frames_[1]);
    frames_[2] = new QFrame(frames_[1]);
    auto* panels = new QHBoxLayout(frames_[2]);
    ad_ = new QListWidget(frames_[2]);
    da_ = new QListWidget(frames_[2]);
    // The A/D and D/A lists take no focus and no selection, so they only display values.
    for (QListWidget* list : {ad_, da_}) {
        list->setFont(FixedFont());
        list->setFocusPolicy(Qt::NoFocus);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        panels->addWidget(list);
    }
    // The panels and the console share the height 2 to 3.
    edit->addWidget(frames_[2], 2);
    console_ = new QListWidget(frames_[1]);
    console_->setFont(FixedFont());
    // The filter lets arrow and Enter keys reach ConsoleKey before the list handles them.
    console_->installEventFilter(this);
    edit->addWidget(console_, 3);

    // Frame 3: the parameter listing.
    frames_[3] = new QFrame(body);
    auto* para = new QVBoxLayout(frames_[3]);
    dispPara_ = new QPlainTextEdit(frames_[3]);
    dispPara_->setReadOnly(true);
    dispPara_->setFont(FixedFont());
    para->addWidget(dispPara_);

    // Frame 2 is left out because it already sits inside frame 1's layout.
    for (int i : {0, 1, 3}) layout->addWidget(frames_[static_cast<size_t>(i)], 1);
    frames_[1]->hide();
    frames_[3]->hide();
    return body;
}

QString frmMainWindow::TitleText() const { return title_->text(); }

QString frmMainWindow::ComBusyText() const { return comBusy_->text(); }

void frmMainWindow::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void frmMainWindow::SetTitle(const std::string& text)
{
    QString q = QString::fromStdString(text);
    // The logic uses CRLF, and QLabel needs a plain newline.
    q.replace("\r\n", "\n");
    title_->setText(q);
}

void frmMainWindow::SetComBusy(const std::string& text, bool open)
{
    const QString q = QString::fromStdString(text);
    if (comBusy_->text() != q) comBusy_->setText(q);
    // An open port draws in the button text colour, a closed one in the placeholder colour.
    const auto role = open ? QPalette::ButtonText : QPalette::PlaceholderText;
    QPalette palette = comBusy_->palette();
    palette.setColor(QPalette::WindowText, palette.color(role));
    comBusy_->setPalette(palette);
}

void frmMainWindow::SetCmdCaption(int i, const std::string& text)
{
    // at() throws for an index outside 0 to 2.
    cmd_.at(static_cast<size_t>(i))->setText(QString::fromStdString(text));
}

void frmMainWindow::SetCmdEnabled(int i, bool enabled) { cmd_.at(static_cast<size_t>(i))->setEnabled(enabled); }

void frmMainWindow::SetCmdDefault(int i, bool isDefault) { cmd_.at(static_cast<size_t>(i))->setDefault(isDefault); }

void frmMainWindow::SetFrameVisible(int i, bool visible)
{
    QFrame* frame = frames_.at(static_cast<size_t>(i));
    // isVisibleTo(this) gives the frame's own state even before the window is shown.
    if (frame->isVisibleTo(this) != visible) frame->setVisible(visible);
}

bool frmMainWindow::FrameVisible(int i) const { return frames_.at(static_cast<size_t>(i))->isVisibleTo(this); }

void frmMainWindow::SetProgress(const std::string& text)
{
    const QString q = QString::fromStdString(text);
    if (progress_->text() != q) progress_->setText(q);
}

void frmMainWindow::SetDispPara(const std::string& text)
{
    QString q = QString::fromStdString(text);
    q.replace("\r\n", "\n");
    dispPara_->setPlainText(q);
}

void frmMainWindow::SetMenuChecks(int comPort, int autoRelease)
{
    // Runs each tick from task(), so exactly the current values stay checked.
    for (int i = 1; i <= 4; ++i) portActions_[static_cast<size_t>(i)]->setChecked(i == comPort);
    for (int i = 0; i <= 5; ++i) releaseActions_[static_cast<size_t>(i)]->setChecked(i == autoRelease);
}

void frmMainWindow::FocusConsole() { console_->setFocus(); }

void frmMainWindow::FocusCmd(int i) { cmd_.at(static_cast<size_t>(i))->setFocus(); }

void frmMainWindow::Beep() { QApplication::beep(); }

bool frmMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == console_ && logic_ != nullptr) {
        // Focus on the console lets the logic pick a first row.
        if (event->type() == QEvent::FocusIn) logic_->ConsoleFocused();
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = KeyCode(key);
            // F5 is not sent to ConsoleKey and goes unfiltered. Keys that ConsoleKey declines also
            // reach the list.
            if (code != 0 && code != frmMain::kKeyF5 &&
                logic_->ConsoleKey(code, (key->modifiers() & Qt::ShiftModifier) != 0)) {
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMainWindow::keyPressEvent(QKeyEvent* event)
{
    // F5 is tried first. The logic's WindowKey decides whether it is used.
    if (logic_ != nullptr && KeyCode(event) == frmMain::kKeyF5 && logic_->WindowKey(frmMain::kKeyF5)) return;
    // While the parameter listing shows, its button is also the cancel button.
    if (event->key() == Qt::Key_Escape && cmd_[2]->isDefault() && cmd_[2]->isEnabled()) {
        cmd_[2]->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMainWindow::closeEvent(QCloseEvent* event)
{
    // The close callback runs before the event is accepted.
    if (onClose_) onClose_();
    event->accept();
}

}  // namespace kt4411r
