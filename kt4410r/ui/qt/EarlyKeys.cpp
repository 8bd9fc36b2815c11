/*
 * Installs an application-wide event filter on construction. Stop removes it when the drop-down is
 * hidden or this object is destroyed. While watching, key events meant for widgets of the
 * drop-down's owner window are copied to the drop-down's focus widget, and the originals are
 * swallowed.
 */
#include "ui/qt/EarlyKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// As the drop-down's child, it is deleted with it. The QPointer becomes null if the drop-down goes
// first.
EarlyKeys::EarlyKeys(QWidget& dropDown) : QObject(&dropDown), dropDown_(&dropDown)
{
    QApplication::instance()->installEventFilter(this);
}

EarlyKeys::~EarlyKeys()
{
    Stop();
}

void EarlyKeys::Stop()
{
    // Guarded so the filter is removed once, even after Hide and again on destruction. Nothing
    // sets watching_ again, so a reshown drop-down needs a new EarlyKeys.
    if (watching_) {
        watching_ = false;
        QApplication::instance()->removeEventFilter(this);
    }
}

bool EarlyKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (!watching_ || dropDown_ == nullptr) {
        return false;
    }
    const QEvent::Type type = event->type();
    if (watched == dropDown_ && type == QEvent::Hide) {
        Stop();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    // Only keys aimed at the window the drop-down drops from: a message box
    // or another window keeps its own keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* ownerWindow = dropDown_->parentWidget() != nullptr ? dropDown_->parentWidget()->window() : nullptr;
    // A modal widget, a hidden drop-down or a window other than the owner lets the key pass
    // unchanged.
    if (widget == nullptr || ownerWindow == nullptr || widget->window() != ownerWindow || !dropDown_->isVisible() ||
        QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    // The key goes to the focus widget inside the drop-down, or to the drop-down itself if it has
    // none.
    QWidget* target = dropDown_->focusWidget() != nullptr ? dropDown_->focusWidget() : dropDown_.data();
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A copy is sent, and returning true keeps the original from reaching the owner window.
    QKeyEvent copy(type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<quint16>(key->count()));
    QApplication::sendEvent(target, &copy);
    return true;
}
