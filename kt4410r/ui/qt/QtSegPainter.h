#pragma once
#include "model/SegPainter.h"

#include <QColor>

class QPainter;

// Segment-text drawing on a QPainter: the sheet wraps its painter in one and
// hands it to the converters as the capsule's canvas. The brush and pen are
// the painter's own, so the colours the drawing changes come back with them.
class QtSegPainter : public SegPainter {
public:
    // fontColour is a 0x00BBGGRR value (a class-library colour already
    // resolved to RGB).
    QtSegPainter(QPainter& painter, uint32_t fontColour);

    uint32_t FontColour() const override { return font_; }
    uint32_t BrushColour() const override;
    uint32_t PenColour() const override;
    void SetBrushColour(uint32_t colour) override;
    void SetPenColour(uint32_t colour) override;
    void FillPolygon(const std::array<SegPoint, 3>& corners) override;

    QPainter& Painter() { return painter_; }

    static QColor FromBgr(uint32_t colour);
    static uint32_t ToBgr(const QColor& colour);

private:
    QPainter& painter_;
    uint32_t font_;
};
