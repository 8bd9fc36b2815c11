/*
 * Converts the layouts' colour and font values for Qt painting. A colour whose high byte is 0x80
 * names a system colour, which is read from the application palette. Any other colour is read as
 * low-to-high red, green and blue bytes. ClassicColourToBgr resolves through ClassicColour, so the
 * packed result never names a system colour.
 */
#include "ui/qt/ClassicStyle.h"

#include "core/cmcFont.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor SystemColour(int n)
{
    // The palette is read on each call, so palette changes take effect. Unlisted numbers fall back
    // to the Window role.
    const QPalette pal = QGuiApplication::palette();
    switch (n) {
    case 5:  // window
        return pal.color(QPalette::Base);
    case 8:  // window text
    case 7:  // menu text
    case 0x12:  // button text
        return pal.color(QPalette::Text);
    case 0x0D:
        return pal.color(QPalette::Highlight);
    case 0x0E:
        return pal.color(QPalette::HighlightedText);
    case 0x0F:  // button face
    case 4:  // menu
        return pal.color(QPalette::Button);
    case 0x10:
        return pal.color(QPalette::Dark);
    case 0x11:  // grey text
        return QColor(0x80, 0x80, 0x80);
    case 0x14:
        return pal.color(QPalette::Light);
    default:
        return pal.color(QPalette::Window);
    }
}

}  // namespace

QColor ClassicColour(uint32_t colour)
{
    // The high byte must be exactly 0x80; any other high byte is ignored. For example, 0x00FF0000
    // gives blue 255.
    if ((colour & 0xFF000000u) == 0x80000000u) {
        return SystemColour(int(colour & 0xFF));
    }
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

uint32_t ClassicColourToBgr(uint32_t colour)
{
    const QColor c = ClassicColour(colour);
    // A colour resolving to red 0x12, green 0x34 and blue 0x56 packs to 0x00563412.
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

QFont ClassicFont(const cmcFont& font, const QFont& base)
{
    QFont f = base;
    if (!font.face.empty()) {
        f.setFamily(QString::fromStdString(font.face));
    }
    // A negative height is the character height in pixels; a positive one the
    // cell height, of which the character takes most.
    const int pixels = font.height < 0 ? -font.height : font.height * 4 / 5;
    if (pixels > 0) {
        f.setPixelSize(pixels);
    }
    // The style bits set or clear each attribute over the base font, while face, size and fixed
    // pitch only override when given.
    f.setBold((font.style & cmcFont::fsBold) != 0);
    f.setItalic((font.style & cmcFont::fsItalic) != 0);
    f.setUnderline((font.style & cmcFont::fsUnderline) != 0);
    f.setStrikeOut((font.style & cmcFont::fsStrikeOut) != 0);
    if (font.pitch == cmcFont::fpFixed) {
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
    }
    return f;
}
