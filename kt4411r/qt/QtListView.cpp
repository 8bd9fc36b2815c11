/*
 * Forwards the logic's list-box calls to a QListWidget, with indices as row numbers.
 */
#include "qt/QtListView.h"

#include <QListWidget>

namespace kt4411r {

void QtListView::Clear() { list_->clear(); }

void QtListView::AddItem(const std::string& text) { list_->addItem(QString::fromStdString(text)); }

int QtListView::Count() const { return list_->count(); }

std::string QtListView::Line(int index) const
{
    const auto* item = list_->item(index);
    // A row out of range gives a null item and an empty string.
    return item == nullptr ? std::string() : item->text().toStdString();
}

void QtListView::SetLine(int index, const std::string& text)
{
    if (auto* item = list_->item(index)) {
        const QString q = QString::fromStdString(text);
        // The text is set only when it differs, so an unchanged line is not repainted.
        if (item->text() != q) item->setText(q);
    }
}

// Returns -1 when there is no current row.
int QtListView::Selected() const { return list_->currentRow(); }

void QtListView::SetSelected(int index) { list_->setCurrentRow(index); }

}  // namespace kt4411r
