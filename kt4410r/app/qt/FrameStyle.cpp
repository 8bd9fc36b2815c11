/*
 * Swaps in the New, Open and Save pictures copied from the style at build time, but only where the
 * running style would draw the same pixels; everything else goes to the bar style beneath.
 * standardPixmap turns the requested pixmap into a tile index with TileOf. GivesBuiltPicture then
 * checks the style name, the pixel ratio, the layout direction and the icon theme before a baked
 * tile is returned.
 */
#include "app/qt/FrameStyle.h"

#include "app/qt/icons/BakedFrameIcons.h"

#include <QApplication>
#include <QWidget>

#include <iterator>

namespace {

// The names under which the style looks for New, Open and Save in a desktop
// icon theme, in the order of frameicons::kStyleTilePictures.
constexpr const char* kThemeNames[] = {"text-x-generic", "folder-open", "document-save"};
// Keeps both tables the same length, so a tile index that TileOf finds always indexes kThemeNames
// as well.
static_assert(std::size(kThemeNames) == std::size(frameicons::kStyleTilePictures));

// Linear search. -1 means the pixmap has no baked tile, and standardPixmap then asks the base
// style.
int TileOf(QStyle::StandardPixmap which)
{
    for (std::size_t i = 0; i < std::size(frameicons::kStyleTilePictures); ++i) {
        if (frameicons::kStyleTilePictures[i] == which) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

FrameStyle::FrameStyle() = default;

void FrameStyle::Install()
{
    // A second call finds a FrameStyle already in place and does nothing, so styles never stack.
    if (dynamic_cast<FrameStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new FrameStyle);
    }
}

QPixmap FrameStyle::standardPixmap(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    const int tile = TileOf(which);
    // Only a request with no style option can get a baked tile; any option goes to the base style.
    if (tile < 0 || option != nullptr || !GivesBuiltPicture(tile, widget)) {
        return QtBarStyle::standardPixmap(which, option, widget);
    }
    return QPixmap::fromImage(frameicons::BakedStyleTiles()[static_cast<std::size_t>(tile)]);
}

bool FrameStyle::GivesBuiltPicture(int tile, const QWidget* widget) const
{
    // The tiles were taken from one named style, so under any other base style the style is asked.
    if (baseStyle()->name() != QLatin1String(frameicons::BakedStyleName().data(),
                                             static_cast<qsizetype>(frameicons::BakedStyleName().size()))) {
        return false;
    }
    if (qApp->devicePixelRatio() != 1.0 || QGuiApplication::isRightToLeft()) {
        return false;
    }
    if (widget != nullptr && (widget->devicePixelRatioF() != 1.0 || widget->isRightToLeft())) {
        return false;
    }
    // A desktop icon theme that has an icon of this name would supply the picture, so the baked
    // copy is used only with no theme or when the theme lacks that icon.
    const bool themed = QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty();
    return !themed || !QIcon::hasThemeIcon(QLatin1String(kThemeNames[tile]));
}
