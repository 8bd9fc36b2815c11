/*
 * Drop-down editor for a segment-display text, built from a one-line memo, a preview strip and a
 * picker sheet of characters. The memo holds the text in its editable form; each change is
 * converted back to display bytes in text_, and the preview repaints text_ in the segment font.
 * Picker cells reach HandleCell, which inserts their code into the memo, so every edit flows
 * through the memo. The window must be built before Open is given the memo.
 */
#include "ui/qt/cuiFSegText.h"

#include "core/cmcTextSource.h"
#include "model/PaintSegText.h"
#include "model/SegPainter.h"
#include "model/SegText.h"
#include "ui/qt/ClassicStyle.h"
#include "ui/qt/QtSegPainter.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Layout name of the picker sheet built below.
constexpr const char* kPickerLayout = "GI_Sheet_Sel_Text";
constexpr int kCharCell = 1;  // Flex0: a character of the picker

// Gives -1 when the capsule has no cell, so HandleCell can compare ids without checking for null.
int OwnerCellId(const cmcCellCapsule& owner)
{
    return owner.cell != nullptr ? owner.cell->cellId : -1;
}

}  // namespace

cuiFSegText::cuiFSegText(const cmcCellCapsule& owner, const cuiWindowEnv& env, std::vector<uint8_t> text,
                         bool selectAll, int fieldLength, std::vector<uint8_t> userTable)
    : cuiOwnedWindow(owner, env), userTable_(std::move(userTable)), fieldLength_(fieldLength), text_(std::move(text))
{
    // memo_ is null until BuildWindow runs, so building must come before Open receives it.
    BuildWindow(selectAll);
    // Keys typed on after the one that opened the editor belong in the memo,
    // even those that come before the window system makes this window active.
    Open(memo_, true);
}

cuiFSegText::~cuiFSegText() = default;

void cuiFSegText::BuildWindow(bool selectAll)
{
    const auto [outer, box] = AddRaisedFrame(0);

    memo_ = new QLineEdit(outer);
    memo_->setMaxLength(kMaxEditChars);
    // The font comes from the cell, else from its parent, else none, which leaves the memo's
    // default font.
    const cmcCellObj* cell = Owner().cell;
    const cmcFont* font = cell == nullptr ? nullptr
                                          : (cell->font ? cell->font.get()
                                                        : (cell->parent != nullptr ? cell->parent->font.get() : nullptr));
    if (font != nullptr) {
        memo_->setFont(ClassicFont(*font, memo_->font()));
    }
    // The display bytes are turned into their editable form, and Latin-1 keeps one character per
    // byte.
    memo_->setText(QString::fromLatin1(SegTextToEdit(text_)));
    if (selectAll) {
        memo_->selectAll();
    } else {
        memo_->setCursorPosition(static_cast<int>(memo_->text().size()));
    }
    memo_->installEventFilter(this);
    // Connected after the initial setText, while preview_ is still null, so the opening text does
    // not pass through MemoChanged and text_ stays as given.
    connect(memo_, &QLineEdit::textChanged, this, [this] { MemoChanged(); });
    box->addWidget(memo_);
    box->addSpacing(5);

    preview_ = new QWidget(outer);
    // The preview is two pixels taller than the memo, for example 24 for a 22-pixel memo.
    preview_->setFixedHeight(memo_->sizeHint().height() + 2);
    preview_->installEventFilter(this);
    box->addWidget(preview_);
    box->addSpacing(5);

    picker_ = new cuiSheet(outer, SheetEnv(), &Owner(), kCharCell, 0, kPickerLayout);
    picker_->SetHandler([this](cmcCellCapsule& c, bool notify) { return HandleCell(c, notify); });
    picker_->SetWindowSheet(true);
    picker_->GridControl()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picker_->GridControl()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picker_->Build();
    // Escape on a character hands the focus back to the memo; only Escape in
    // the memo drops the text. (The sheet passes Escape on to its window,
    // so this filter, installed after the sheet's own, must see it first.)
    picker_->GridControl()->installEventFilter(this);
    // Part of the picker scrolls, so that the editor stays small.
    const QSize natural = picker_->NaturalSize();
    // Shows five eighths of the picker's natural height, at least 40: a natural 320 gives 200, and
    // 48 gives 30, which becomes 40.
    picker_->setFixedSize(natural.width(), std::max(40, natural.height() * 5 / 8));
    box->addWidget(picker_);
    box->addSpacing(5);

    const OkCancel buttons = AddOkCancelRow(*box, outer);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    // Sized only after all rows are in the layout.
    adjustSize();
}

// Cells other than characters go to the environment's dispatcher, except the owner's cell or when
// there is no dispatcher. Character cells insert on step-on or double click, commit on execute,
// and refocus the memo on step-back.
int cuiFSegText::HandleCell(cmcCellCapsule& capsule, bool)
{
    if (capsule.cell == nullptr) {
        return 0;
    }
    const int id = capsule.cell->cellId;
    if (id != kCharCell) {
        if (id == OwnerCellId(Owner()) || !Env().dispatch) {
            return 0;
        }
        return Env().dispatch(capsule, false);
    }
    // The display code is the low byte of the index, so index 0x141 gives 0x41.
    const int code = capsule.cell->index & 0xFF;
    const int command = capsule.command;
    if (command == cmcCellCapsule::kStepOn || command == cmcCellCapsule::kDoubleClick) {
        InsertChar(code);
        if (command == cmcCellCapsule::kDoubleClick) {
            memo_->setFocus();
        }
    } else if (command == cmcCellCapsule::kExecute) {
        Commit();
    } else if (command == cmcCellCapsule::kStepBack) {
        memo_->setFocus();
    } else if (command != cmcCellCapsule::kRender && IsSegTextChar(command)) {
        InsertChar(command);
        memo_->setFocus();
    }
    capsule.command = 0;
    capsule.output.clear();
    // Whenever a canvas, a rectangle and glyphs are present, the cell is painted as its single
    // character, whatever the command was.
    if (capsule.canvas != nullptr && capsule.cellRect != nullptr && Env().glyphs != nullptr) {
        const uint8_t one[1] = {static_cast<uint8_t>(code)};
        PaintSegText(static_cast<SegPainter*>(capsule.canvas), *capsule.cellRect, *Env().glyphs, one, 1, 1,
                     userTable_);
    }
    return 0;
}

// insert replaces any selection and fires textChanged, so text_ and the preview follow.
void cuiFSegText::InsertChar(int code)
{
    const uint8_t one[1] = {static_cast<uint8_t>(code)};
    memo_->insert(QString::fromLatin1(SegTextToEdit(one)));
}

void cuiFSegText::MemoChanged()
{
    // Converts the Latin-1 memo text back from its editable form into display bytes.
    const std::string bytes = SegTextFromEdit(memo_->text().toLatin1().toStdString());
    text_.assign(bytes.begin(), bytes.end());
    preview_->update();
}

void cuiFSegText::PaintPreview()
{
    QPainter painter(preview_);
    const int w = preview_->width();
    const int h = preview_->height();
    painter.fillRect(0, 0, w, h, Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 1, h - 1);
    if (Env().glyphs == nullptr) {
        return;
    }
    painter.setBrush(Qt::black);
    QtSegPainter canvas(painter, 0x000000);
    // Inset from the one-pixel border: one pixel at the left and two at the top.
    const platform::Rect rect{1, 2, w - 3, h - 4};
    // The field length sets the column count, held to 1..16: 0 gives 1 and 40 gives 16.
    const int columns = std::clamp(fieldLength_, 1, kPreviewColumns);
    PaintSegText(&canvas, rect, *Env().glyphs, text_, columns, 1, userTable_);
}

// The filter paints the preview, turns Escape in the picker into a return to the memo, and makes
// Enter or Escape in the memo commit or cancel.
bool cuiFSegText::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == preview_ && e->type() == QEvent::Paint) {
        PaintPreview();
        return true;
    }
    if (picker_ != nullptr && watched == picker_->GridControl() && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        memo_->setFocus();
        return true;
    }
    if (watched == memo_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Commit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Hands back the memo's editable form, not the display bytes in text_.
std::optional<std::string> cuiFSegText::Result() const
{
    return memo_->text().toLatin1().toStdString();
}
