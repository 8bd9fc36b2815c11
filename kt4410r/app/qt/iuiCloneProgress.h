#pragma once
#include "app/indCloneHost.h"

#include <QWidget>

class QFrame;
class indCloneMan;

// The small "Cloning" window with its 32-cell bar, shown while a clone read
// or write runs. The clone manager owns it; when something else destroys it,
// it tells the manager first.
class iuiCloneProgress : public QWidget, public indProgressView {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 256;
    static constexpr int kBarHeight = 16;
    static constexpr int kBevel = 1;
    static constexpr int kMargin = 32;  // the form is this much wider and taller than its panel
    static constexpr int kPanelLeft = 16;
    static constexpr int kPanelTop = 8;

    iuiCloneProgress(indCloneMan& manager, QWidget* parent);
    ~iuiCloneProgress() override;

    void Repaint() override;
    // Centres the window over other and keeps it on the work area.
    void CentreOverWidget(const QWidget& other);

    QWidget* PaintBox() const { return box_; }

protected:
    // The window shows the run until it ends: a close from the window system
    // is refused (the main form stays disabled until the run ends anyway).
    void closeEvent(QCloseEvent* event) override;

private:
    indCloneMan& manager_;
    QFrame* panel_ = nullptr;
    QWidget* box_ = nullptr;
};
