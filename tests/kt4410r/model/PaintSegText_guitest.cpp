/*
 * Draws segment text through a Qt painter onto an image and checks by pixel colour which segments
 * came out lit. ImagePainter wraps QtSegPainter with antialiasing off, so each pixel is either the
 * font colour or the white background, and counts the triangles it fills. SegmentCentre repeats
 * the drawing's placement arithmetic so a test can look up the pixel in a segment's first
 * triangle. The geometry comes from one static overlay that every test of the fixture shares.
 */
#include "model/PaintSegText.h"

#include "ConvFakes.h"
#include "SegGeometryFixture.h"
#include "model/SegPainter.h"
#include "model/Segchar.h"
#include "ui/qt/QtSegPainter.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The painter's colour getters return BGR, so expected colours go through the same conversion.
uint32_t ToBgr(const QColor& c)
{
    return QtSegPainter::ToBgr(c);
}

// Listed as a base before QtSegPainter, so the QPainter is constructed first and the reference
// QtSegPainter receives already names a live object.
struct PainterHolder {
    explicit PainterHolder(QImage& image) : qpainter(&image) {}
    QPainter qpainter;
};

// The sheet's painter wrapper on an image, counting the polygons it fills.
class ImagePainter : private PainterHolder, public QtSegPainter {
public:
    ImagePainter(QImage& image, uint32_t font) : PainterHolder(image), QtSegPainter(qpainter, font)
    {
        qpainter.setRenderHint(QPainter::Antialiasing, false);
        // Distinct brush and pen colours let a test see that PaintSegText restores them after
        // drawing in the font colour.
        qpainter.setBrush(QColor(1, 2, 3));
        qpainter.setPen(QColor(4, 5, 6));
    }
    void FillPolygon(const std::array<SegPoint, 3>& p) override
    {
        // Counted before drawing, so tests can check how many triangles were filled.
        ++polygons;
        QtSegPainter::FillPolygon(p);
    }
    int polygons = 0;
};

class PaintSegTextTest : public ::testing::Test {
protected:
    // glyphs_ comes after image_ in member order and is built from the shared overlay.
    PaintSegTextTest() : glyphs_(Texts())
    {
        image_.fill(Qt::white);
    }
    static FakeOverlay& Texts()
    {
        // Static, so every test reads one overlay; the geometry entry is set again on each call
        // with the same lines.
        static FakeOverlay texts;
        texts.entries["GI_PCG_Seg_Data"] = kSegGeometryLines;
        return texts;
    }
    // Where the middle of segment i's first triangle lands for character
    // column col, with the same placement arithmetic as the drawing.
    QPoint SegmentCentre(int i, int col, const platform::Rect& r, int columns) const
    {
        const double boxW = glyphs_.maxX - glyphs_.minX;
        const double boxH = glyphs_.maxY - glyphs_.minY;
        // The scale is the smaller of what fits 80% of one column's width and 80% of the height;
        // characters then sit 1.25 glyph widths apart, with a margin of a tenth of the pitch on
        // the left and a tenth of the height on top.
        const double s = std::min(0.8 * (r.width / columns) / boxW, 0.8 * r.height / boxH);
        const int pitch = int(s * boxW * 1.25);
        const int x0 = r.left + int(0.2 * pitch / 2) + col * pitch;
        const int y0 = r.top + int(0.2 * r.height / 2);
        const auto& t = glyphs_.segments[size_t(i)].triangles[0].corners;
        // Centroid of the triangle, measured from the glyph box's corner before scaling.
        const double gx = (t[0].x + t[1].x + t[2].x) / 3.0 - glyphs_.minX;
        const double gy = (t[0].y + t[1].y + t[2].y) / 3.0 - glyphs_.minY;
        return {x0 + int(gx * s), y0 + int(gy * s)};
    }

    QImage image_{400, 120, QImage::Format_RGB32};
    Segchar glyphs_;
};

TEST_F(PaintSegTextTest, ALitWithItsPointLightsExactlyThoseSegments)
{
    const platform::Rect rect{10, 5, 380, 110};
    const std::vector<uint8_t> text = {0xC1};  // "A." as stored
    {
        // The inner block destroys the painter before the image is read, so the QPainter has
        // finished drawing into it.
        ImagePainter painter(image_, 0x0000FF);  // red
        PaintSegText(&painter, rect, glyphs_, text, 16, 1, {});
        // The painter's own colours come back after the text.
        EXPECT_EQ(painter.BrushColour(), ToBgr(QColor(1, 2, 3)));
        EXPECT_EQ(painter.PenColour(), ToBgr(QColor(4, 5, 6)));
    }
    // 0x7B18: point, a, b, c, e, f and both middle bars.
    const bool lit[15] = {true, true, true, true, false, true, true, false, false, false, true, true, false, false, false};
    for (int i = 0; i < 15; ++i) {
        // A centre is red exactly where its bit is set; any colour but red or white would mean
        // blending or a foreign colour.
        const QColor got = image_.pixelColor(SegmentCentre(i, 0, rect, 1));
        EXPECT_EQ(got == QColor(Qt::red), lit[i]) << "segment " << i;
        EXPECT_TRUE(got == QColor(Qt::red) || got == QColor(Qt::white)) << "segment " << i;
    }
}

TEST_F(PaintSegTextTest, CharactersFollowAtThePitchAndUserCharactersComeFromTheTable)
{
    const platform::Rect rect{0, 0, 400, 120};
    const std::vector<uint8_t> text = {'1', 16, '.'};
    // Two bytes per user character, high byte first, so code 16 gets the pattern 0x2000.
    const std::vector<uint8_t> user = {0x20, 0x00};  // user character 16: top bar only
    ImagePainter painter(image_, 0x000000);
    PaintSegText(&painter, rect, glyphs_, text, 16, 1, user);
    const QColor black(Qt::black);
    // "1" is b and c only.
    EXPECT_EQ(image_.pixelColor(SegmentCentre(2, 0, rect, 3)), black);
    EXPECT_NE(image_.pixelColor(SegmentCentre(1, 0, rect, 3)), black);
    // The user character draws its top bar and nothing else.
    EXPECT_EQ(image_.pixelColor(SegmentCentre(1, 1, rect, 3)), black);
    EXPECT_NE(image_.pixelColor(SegmentCentre(2, 1, rect, 3)), black);
    // A "." is a lone decimal point.
    EXPECT_EQ(image_.pixelColor(SegmentCentre(0, 2, rect, 3)), black);
    EXPECT_NE(image_.pixelColor(SegmentCentre(1, 2, rect, 3)), black);
    // Eight triangles for the four lit segments: b and c of the "1", the user character's top bar
    // and the point.
    EXPECT_EQ(painter.polygons, 2 * 2 + 2 + 2);
}

TEST_F(PaintSegTextTest, NothingIsDrawnWithoutPainterTextOrRoom)
{
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t> zeroFirst = {0, 'A'};
    ImagePainter painter(image_, 0);
    // Each call lacks one thing: a painter, any text, a first byte that does not end the text,
    // room in the rect, or a nonzero last count; none may fill a triangle.
    PaintSegText(nullptr, {0, 0, 100, 100}, glyphs_, std::vector<uint8_t>{'A'}, 1, 1, {});
    PaintSegText(&painter, {0, 0, 100, 100}, glyphs_, empty, 16, 1, {});
    PaintSegText(&painter, {0, 0, 100, 100}, glyphs_, zeroFirst, 16, 1, {});
    PaintSegText(&painter, {0, 0, 0, 0}, glyphs_, std::vector<uint8_t>{'A'}, 1, 1, {});
    PaintSegText(&painter, {0, 0, 100, 100}, glyphs_, std::vector<uint8_t>{'A'}, 1, 0, {});
    EXPECT_EQ(painter.polygons, 0);
}

}  // namespace
