#pragma once
#include "platform/qt/QtBarStyle.h"

// The application's style, changed only in where two kinds of its pictures
// come from. Fetching a picture of the style reads a picture file, and the
// first picture file a process reads makes it load every picture-format
// plugin there is; a start of the program needs none of that:
// - the pictures of the menu bar's and tool bars' overflow buttons are fetched
//   the first time one is drawn or measured, not when the bar is built (those
//   buttons show only when a bar is too narrow for its items), as under every
//   program's platform::QtBarStyle;
// - the pictures of the tool bar's New, Open and Save are the copies taken
//   from the same style when the program was built, wherever the style would
//   give those same pixels now: the same style, no desktop icon theme that
//   has its own picture for it, a pixel ratio of 1, left to right. Anywhere
//   else the style is asked.
// What is drawn is the style's own picture, whatever the style and theme.
class FrameStyle : public platform::QtBarStyle {
public:
    // Over the application's current style (a new instance of its kind).
    FrameStyle();

    // Makes the application's style a FrameStyle over the current one, unless
    // it is one already.
    static void Install();

    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;

private:
    bool GivesBuiltPicture(int tile, const QWidget* widget) const;
};
