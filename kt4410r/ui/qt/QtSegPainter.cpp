/*
 * Adapts a QPainter to the segment painter interface and converts between the converters'
 * 0x00BBGGRR colours and QColor in both directions. The colour getters read the painter's current
 * brush and pen, so a change made through either side is seen by both.
 */
#include "ui/qt/QtSegPainter.h"

#include <QPainter>
#include <QPolygon>

QtSegPainter::QtSegPainter(QPainter& painter, uint32_t fontColour) : painter_(painter), font_(fontColour) {}

QColor QtSegPainter::FromBgr(uint32_t c)
{
    // Red is the low byte: 0x000000FF becomes pure red and 0x00FF0000 pure blue. The top byte is
    // ignored.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

uint32_t QtSegPainter::ToBgr(const QColor& c)
{
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

uint32_t QtSegPainter::BrushColour() const
{
    return ToBgr(painter_.brush().color());
}

uint32_t QtSegPainter::PenColour() const
{
    return ToBgr(painter_.pen().color());
}

void QtSegPainter::SetBrushColour(uint32_t colour)
{
    painter_.setBrush(FromBgr(colour));
}

void QtSegPainter::SetPenColour(uint32_t colour)
{
    painter_.setPen(FromBgr(colour));
}

void QtSegPainter::FillPolygon(const std::array<SegPoint, 3>& p)
{
    painter_.drawPolygon(QPolygon({QPoint(p[0].x, p[0].y), QPoint(p[1].x, p[1].y), QPoint(p[2].x, p[2].y)}));
}
