#include "platform/qt/QtBarStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace platform {
namespace {

// An icon that asks the style for the real one when first used, with what
// the style was asked with: a copy of the plain option (its direction decides
// the picture) and the widget, kept weakly.
class DeferredStyleIcon : public QIconEngine {
public:
    DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                      const QWidget* widget)
        : style_(const_cast<QStyle*>(style)), which_(which), widget_(const_cast<QWidget*>(widget))
    {
        if (option != nullptr) {
            option_ = *option;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Real().availableSizes(mode, state);
    }
    bool isNull() override { return Real().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStyleIcon"); }
    QIconEngine* clone() const override
    {
        auto* copy = new DeferredStyleIcon(style_, which_, nullptr, widget_);
        copy->option_ = option_;
        copy->real_ = real_;
        return copy;
    }

private:
    const QIcon& Real()
    {
        if (!real_) {
            real_ = style_ != nullptr ? style_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_) : QIcon();
        }
        return *real_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    std::optional<QStyleOption> option_;
    std::optional<QIcon> real_;
};

}  // namespace

QtBarStyle::QtBarStyle() = default;

void QtBarStyle::Install()
{
    if (dynamic_cast<QtBarStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new QtBarStyle);
    }
}

QIcon QtBarStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    const bool overflowButton =
        which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
    // An option of a derived kind may carry more than a copy of its base part
    // would keep: such a request is answered at once.
    if (!overflowButton || (option != nullptr && option->type != QStyleOption::SO_Default)) {
        return QProxyStyle::standardIcon(which, option, widget);
    }
    return QIcon(new DeferredStyleIcon(baseStyle(), which, option, widget));
}

}  // namespace platform
