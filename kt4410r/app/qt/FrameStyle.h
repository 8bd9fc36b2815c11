#pragma once
#include <QProxyStyle>

// The application's style with one change: the pictures of the menu bar's and
// tool bars' overflow buttons are fetched from the style the first time one is
// drawn or measured, not when the bar is built. Fetching one reads picture
// files, and the first picture file a process reads makes it load every
// picture-format plugin there is; the overflow buttons show only when a bar
// is too narrow for its items, so most runs never need them. What is drawn is
// the style's own picture, whatever the style and desktop theme.
class FrameStyle : public QProxyStyle {
public:
    // Over the application's current style (a new instance of its kind).
    FrameStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
