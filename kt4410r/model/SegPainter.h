#pragma once
#include "model/Segchar.h"

#include <array>
#include <cstdint>

// What segment-text drawing needs of a canvas. The sheet wraps its own
// painter in one and hands it in the capsule's canvas; tests use a recorder or
// an image. Colours are 0x00BBGGRR values.
class SegPainter {
public:
    virtual ~SegPainter() = default;
    virtual uint32_t FontColour() const = 0;
    virtual uint32_t BrushColour() const = 0;
    virtual uint32_t PenColour() const = 0;
    virtual void SetBrushColour(uint32_t colour) = 0;
    virtual void SetPenColour(uint32_t colour) = 0;
    // Fills the triangle with the brush and outlines it with the pen.
    virtual void FillPolygon(const std::array<SegPoint, 3>& corners) = 0;
};
