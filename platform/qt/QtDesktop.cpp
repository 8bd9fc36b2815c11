/*
 * Answers the desktop questions with Qt: the primary screen's available area, and one line's size
 * from a font's metrics.
 */
#include "platform/qt/QtDesktop.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

Rect QtDesktop::WorkArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {0, 0, 1024, 768};
    }
    const QRect r = screen->availableGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

Size QtTextMeasurer::MeasureLine(const std::string& line) const
{
    const QFontMetrics metrics(font_);
    // The height is the font's full height whatever the text, so an empty line still measures one
    // line high.
    return {metrics.horizontalAdvance(QString::fromStdString(line)), metrics.height()};
}

}  // namespace platform
