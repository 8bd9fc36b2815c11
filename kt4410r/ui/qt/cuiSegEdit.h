#pragma once
#include "core/cmcCellCapsule.h"
#include "model/Segchar.h"
#include "ui/qt/cuiWindowEnv.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;

// The display-character editor: the segments of one character cell enlarged;
// a left click switches the segment under the pointer on or off (fixed
// segments are neither drawn nor switched). OK hands the bit pattern back to
// the owner cell as a list choice in decimal; Cancel or closing drops it. The
// main window takes no input while the editor is open.
class cuiSegEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 10;
    static constexpr int kDrawSize = 180;

    cuiSegEdit(const cmcCellCapsule& owner, const cuiWindowEnv& env, int pattern);
    ~cuiSegEdit() override;

    const Segchar& Glyph() const { return glyph_; }
    QWidget& PaintBox() { return *paintBox_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }
    // Paint-box point of a glyph point, and back.
    QPoint ToBox(int x, int y) const;
    SegPoint ToGlyph(int x, int y) const;
    double Scale() const;

    void Commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintGlyph();

    cmcCellCapsule owner_;
    const cuiWindowEnv& env_;
    Segchar glyph_;
    QPointer<QWidget> mainWindow_;
    QWidget* paintBox_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
