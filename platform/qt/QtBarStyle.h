#pragma once
#include <QProxyStyle>

namespace platform {

// The application's style, changed only in when the pictures of the menu
// bar's and tool bars' overflow buttons are fetched: the first time one is
// drawn or measured, not when the bar is built. Those buttons show only when
// a bar is too narrow for its items, and fetching a picture of the style
// reads a picture file, which in a fresh process loads every picture-format
// plugin there is; a start of a program needs none of that. What is drawn is
// the style's own picture, whatever the style and theme.
class QtBarStyle : public QProxyStyle {
public:
    // Over the application's current style (a new instance of its kind).
    QtBarStyle();

    // Makes the application's style a QtBarStyle over the current one, unless
    // it is one already.
    static void Install();

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace platform
