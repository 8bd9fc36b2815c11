/*
 * Draws the main form's own 16 x 16 pictures with QPainter: solid rounded tiles with a white
 * letter, and small round marks that sit over a tree tile. DrawTreeImages and DrawBarTiles put
 * these in a fixed order, and that position is how a picture is picked out later, so adding,
 * removing or moving one shifts every picture after it.
 */
#include "app/qt/icons/FrameIconArt.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace frameicons {
namespace {

// QImage leaves its pixels uninitialised, so the fill makes everything outside the drawn shape
// transparent; the premultiplied format is the one the pixels are later read back in.
QImage Blank()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A rounded tile of a colour with a letter.
QImage Tile(const QColor& colour, const QString& letter)
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The half-pixel offset puts the 1-pixel antialiased outline on pixel centres, so the 15-wide
    // rectangle's border stays sharp and inside the 16 x 16 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return image;
}

// A warning or error mark, drawn over a tree node's tile.
QImage Mark(const QColor& colour, const QString& letter)
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    // Only the lower-right 8 x 8 quarter is painted, so laid over a tile the mark leaves the rest
    // of the tile visible.
    p.drawEllipse(QRectF(8, 8, 8, 8));
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 8, 8, 8), Qt::AlignCenter, letter);
    return image;
}

}  // namespace

std::vector<QImage> DrawTreeImages()
{
    const QColor folder(0xC0, 0x90, 0x20);
    std::vector<QImage> images;
    images.push_back(Tile(QColor(0x30, 0x60, 0xA0), QStringLiteral("R")));
    images.push_back(Tile(folder, QStringLiteral("F")));
    images.push_back(Tile(QColor(0x50, 0x80, 0x50), QStringLiteral("N")));
    images.push_back(Tile(QColor(0x50, 0x70, 0x90), QStringLiteral("N")));
    // Four tiles that differ only in red: b = 0 gives 0x40 and b = 3 gives 0x40 + 0x90 = 0xD0.
    for (int b = 0; b < 4; ++b) {
        images.push_back(Tile(QColor(0x40 + 0x30 * b, 0x50, 0x90), QStringLiteral("B")));
    }
    // The two marks come last, after the eight tiles, at positions 8 and 9.
    images.push_back(Mark(QColor(0xE0, 0xA0, 0x00), QStringLiteral("!")));
    images.push_back(Mark(QColor(0xD0, 0x20, 0x20), QStringLiteral("x")));
    return images;
}

std::vector<QImage> DrawBarTiles()
{
    std::vector<QImage> images;
    // The digits 1 to 4 come from QString::number, so these four tiles are the first entries,
    // followed by six lettered ones.
    for (int n = 1; n <= 4; ++n) {
        images.push_back(Tile(QColor(0x60, 0x60, 0x60), QString::number(n)));
    }
    images.push_back(Tile(QColor(0x20, 0x80, 0x40), QStringLiteral("R")));
    images.push_back(Tile(QColor(0xB0, 0x30, 0x30), QStringLiteral("W")));
    images.push_back(Tile(QColor(0x30, 0x60, 0xA0), QStringLiteral("i")));
    images.push_back(Tile(QColor(0x50, 0x50, 0x50), QStringLiteral("P")));
    images.push_back(Tile(QColor(0x50, 0x50, 0x50), QStringLiteral("F")));
    images.push_back(Tile(QColor(0x50, 0x50, 0x50), QStringLiteral("S")));
    return images;
}

}  // namespace frameicons
