/*
 * Builds the COM port dialog from texts looked up by key: a notice, a line edit preloaded with the
 * current number, and OK and Cancel buttons sized from a sample text. OK calls TryAccept, which
 * closes the dialog only when the accept callback returns true. Cancel rejects the dialog.
 */
#include "app/qt/iuiPortDialog.h"

#include "core/cmcGTex.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

iuiPortDialog::iuiPortDialog(cmcGTex& texts, int current, std::function<bool(const std::string&)> accept,
                             QWidget* parent)
    : QDialog(parent), accept_(std::move(accept))
{
    setWindowTitle(QString::fromStdString(texts.GetLine("GI_AppInd_Opt_ComSel_Caption", 0)));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* label = new QLabel(QString::fromStdString(texts.GetMessage("GI_AppInd_Opt_ComSel_Notice")), this);
    edit_ = new QLineEdit(QString::number(current), this);
    // At most four characters can be typed, and the width is measured on "255WWWW" so that they
    // fit.
    edit_->setMaxLength(4);
    edit_->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("255WWWW")));
    // Input method composition is turned off for the edit, so keys go in as plain characters.
    edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    const QString sizeText = QString::fromStdString(texts.GetLine("GI_AppInd_Opt_ComSel_SizeOfButtons", 0));
    const QFontMetrics metrics(font());
    auto* ok = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Opt_ComSel_Buttons", 0)), this);
    auto* cancel = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Opt_ComSel_Buttons", 1)), this);
    for (QPushButton* button : {ok, cancel}) {
        // Both buttons get the width of the sizing text and twice the font height.
        button->setFixedSize(metrics.horizontalAdvance(sizeText), metrics.height() * 2);
    }
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &iuiPortDialog::TryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addSpacing(metrics.height());
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_, 0, Qt::AlignLeft);
    layout->addSpacing(edit_->sizeHint().height() * 3);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit_->selectAll();
    edit_->setFocus();
}

void iuiPortDialog::TryAccept()
{
    // An empty accept callback counts as a refusal, so the dialog stays open.
    if (accept_ && accept_(edit_->text().toStdString())) {
        accept();
        return;
    }
    // The text is selected again so the user can simply type over the refused value.
    edit_->setFocus();
    edit_->selectAll();
}
