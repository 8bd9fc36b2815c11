/*
 * Drives the segment-pattern editor through the same converter that opens it on Enter, then checks
 * what it paints, what a click switches and what OK, Cancel or Escape hand back. The fixture keeps
 * a two-byte pattern that the converter reads and writes; Open splits an int into it and Pattern
 * joins it back, so 0x3F24 is held as {0x3F, 0x24}. Test points come from the editor's own glyph
 * geometry, mapped into paint-box coordinates. Colours are read from a fresh grab of the paint
 * box, so each check sees the widget as it paints at that moment.
 */
#include "ui/qt/cuiSegEdit.h"

#include "UiFixture.h"
#include "model/TextConverters.h"

#include <QPushButton>
#include <QTest>

#include <array>

namespace {

class SegEditTest : public UiTest {
protected:
    SegEditTest()
    {
        // Requests the fixture routes go through SegCharConv on this fixture's pattern, which is
        // how the result of OK ends up in pattern.
        route = [this](cmcCellCapsule& c) { return SegCharConv(env, c, pattern); };
    }
    // Opens the editor the way the user-character converter does, on Enter.
    cuiSegEdit* Open(int bits)
    {
        pattern = {uint8_t(bits >> 8), uint8_t(bits)};
        // An Execute request makes the converter open the editor. EXPECT rather than ASSERT lets
        // Open still return whatever window is found, possibly null, which each caller checks.
        cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
        SegCharConv(env, c, pattern);
        EXPECT_EQ(c.resultCode, cmcCellCapsule::kDropDownOpened);
        return OpenWindow<cuiSegEdit>();
    }
    int Pattern() const { return pattern[0] << 8 | pattern[1]; }
    // The paint-box point in the middle of segment i's first triangle.
    static QPoint Inside(cuiSegEdit& editor, int i)
    {
        const auto& t = editor.Glyph().segments[size_t(i)].triangles[0].corners;
        const QPoint a = editor.ToBox(t[0].x, t[0].y);
        const QPoint b = editor.ToBox(t[1].x, t[1].y);
        const QPoint c = editor.ToBox(t[2].x, t[2].y);
        // The centroid of the three mapped corners lies inside the triangle, so a click there hits
        // segment i and not a neighbour.
        return (a + b + c) / 3;
    }
    static QColor At(cuiSegEdit& editor, QPoint p) { return editor.PaintBox().grab().toImage().pixelColor(p); }

    std::array<uint8_t, 2> pattern{};
};

TEST_F(SegEditTest, AClickSwitchesTheSegmentAndOkHandsThePatternBack)
{
    // The owner cell's sheet lives in the main window, which the editor disables.
    grid.setParent(&mainWindow);
    mainWindow.show();
    grid.show();
    cuiSegEdit* editor = Open(0x3F24);  // "0"
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(mainWindow.isEnabled()) << "the main window takes no input meanwhile";
    EXPECT_TRUE(editor->isEnabled());
    Shot(*editor, "segedit");
    const QPoint top = Inside(*editor, 1);  // the top bar, bit 13
    EXPECT_EQ(At(*editor, top), QColor(Qt::black));
    QTest::mouseClick(&editor->PaintBox(), Qt::LeftButton, {}, top);
    EXPECT_EQ(At(*editor, top), QColor(Qt::white));
    // The right button on segment 5 leaves the pattern alone: the result below differs from 0x3F24
    // only in bit 13.
    QTest::mouseClick(&editor->PaintBox(), Qt::RightButton, {}, Inside(*editor, 5));
    EXPECT_EQ(Pattern(), 0x3F24) << "nothing changes before OK";
    QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mode, cmcCellCapsule::kListChoice);
    // Clearing bit 13 (0x2000) gives 0x3F24 - 0x2000 = 0x1F24, sent as its decimal text "7972".
    EXPECT_EQ(received[0].input, std::to_string(0x1F24));
    EXPECT_EQ(Pattern(), 0x1F24);
    // Once the deferred deletion has run, no editor window is left and the main window takes input
    // again.
    FlushDeletes();
    EXPECT_EQ(OpenWindow<cuiSegEdit>(), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(SegEditTest, CancelAndEscapeKeepThePattern)
{
    // Key 0 stands for the Cancel button, so one loop body checks both ways out.
    for (int key : {0, int(Qt::Key_Escape)}) {
        cuiSegEdit* editor = Open(0x3F24);
        ASSERT_NE(editor, nullptr);
        // Segment 1 is switched before leaving, so an unchanged pattern shows that the change was
        // dropped.
        QTest::mouseClick(&editor->PaintBox(), Qt::LeftButton, {}, Inside(*editor, 1));
        if (key == 0) {
            QTest::mouseClick(&editor->CancelButton(), Qt::LeftButton);
        } else {
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        FlushDeletes();
        EXPECT_EQ(OpenWindow<cuiSegEdit>(), nullptr);
        EXPECT_TRUE(received.empty());
        EXPECT_EQ(Pattern(), 0x3F24);
        EXPECT_TRUE(mainWindow.isEnabled());
    }
}

TEST_F(SegEditTest, PatternZeroDrawsEveryEditableSegmentWhite)
{
    cuiSegEdit* editor = Open(0);
    ASSERT_NE(editor, nullptr);
    const QImage picture = editor->PaintBox().grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Nothing may be black when no bit is set; the pixel position is printed on failure.
            ASSERT_NE(picture.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
        }
    }
    EXPECT_EQ(At(*editor, Inside(*editor, 1)), QColor(Qt::white));
    QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    // A zero pattern goes back as the text "0".
    EXPECT_EQ(received[0].input, "0");
}

// A geometry of its own: segment 0 fixed (bit 1), segment 1 editable (bit 0),
// overlapping the fixed one.
TEST_F(SegEditTest, FixedSegmentsAreNeitherDrawnNorSwitchedAndPassThrough)
{
    cmcGTex own;
    own.UseStrings({"#GI_PCG_Seg_Data", "-1|(0,0)(100,0)(0,100)", "1|(0,0)(100,0)(100,100)",
                    "#GI_AppInd_CharacterEditorCaption", "Editor", "#GI_AppInd_Button_OkCancel", "OK", "Cancel",
                    "#End_Of_Ovl"});
    // ownEnv takes its texts from own and everything else from the fixture's env, so only the
    // geometry and the captions differ.
    cuiWindowEnv ownEnv{own, markup, windowEnv.dispatch, &events, &desktop, nullptr, &mainWindow};
    cmcCellCapsule c = OwnerRequest(cmcCellCapsule::kExecute);
    // The route does nothing here, so only received records what the editor sends.
    route = [](cmcCellCapsule&) { return 0; };
    // Built directly with pattern 0x3, which sets both bit 1 of the fixed segment and bit 0 of the
    // editable one.
    auto* editor = new cuiSegEdit(c, ownEnv, 0x3);
    // (10,80) lies in the first triangle (10 + 80 < 100) but not in the second, which needs y <=
    // x. (60,20) lies in both.
    const QPoint fixedOnly = editor->ToBox(10, 80);
    const QPoint both = editor->ToBox(60, 20);
    EXPECT_NE(At(*editor, fixedOnly), QColor(Qt::black)) << "the fixed segment is not drawn";
    EXPECT_EQ(At(*editor, both), QColor(Qt::black));
    QTest::mouseClick(&editor->PaintBox(), Qt::LeftButton, {}, fixedOnly);
    EXPECT_EQ(editor->Glyph().Pattern(), 0x3) << "a click on the fixed segment alone switches nothing";
    QTest::mouseClick(&editor->PaintBox(), Qt::LeftButton, {}, both);
    EXPECT_EQ(editor->Glyph().Pattern(), 0x2) << "only the editable one switches where they overlap";
    QTest::mouseClick(&editor->OkButton(), Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    // Clearing bit 0 of 0x3 leaves 0x2, sent as "2"; the fixed bit 1 passes through unchanged.
    EXPECT_EQ(received[0].input, "2");
    FlushDeletes();
}

}  // namespace
