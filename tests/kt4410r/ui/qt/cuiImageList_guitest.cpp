#include "testsupport/QtTestApp.h"
#include "ui/qt/cuiImageList.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QColor Middle(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

QPixmap Filled(QColor c, QSize size = QSize(16, 16))
{
    QPixmap p(size);
    p.fill(c);
    return p;
}

}  // namespace

TEST(ImageListGuiTest, IndicesOutsideTheListGiveNothingAndOverlaysNeedBothEnds)
{
    testsupport::QtTestApp();
    cuiImageList list;
    EXPECT_EQ(list.Add(Filled(Qt::blue, QSize(32, 8))), 0);  // scaled to the list's size
    EXPECT_EQ(list.Add(Filled(Qt::red)), 1);
    EXPECT_EQ(list.Image(0).size(), QSize(16, 16));
    for (int bad : {-1, 2, 1000}) {
        EXPECT_TRUE(list.Image(bad).isNull()) << bad;
        EXPECT_TRUE(list.Icon(bad).isNull()) << bad;
    }

    EXPECT_FALSE(list.SetOverlay(0, 2));   // no such image
    EXPECT_FALSE(list.SetOverlay(-1, 1));  // no such slot
    EXPECT_FALSE(list.SetOverlay(cuiImageList::kOverlaySlots, 1));
    EXPECT_EQ(list.OverlayImage(0), -1);
    list.RegisterMarkOverlays();  // images 8 and 9 are not there yet
    EXPECT_EQ(list.OverlayImage(cuiImageList::kErrorOverlay), -1);

    ASSERT_TRUE(list.SetOverlay(2, 1));
    EXPECT_EQ(Middle(list.Icon(0)), QColor(Qt::blue));
    EXPECT_EQ(Middle(list.Icon(0, 2)), QColor(Qt::red));
    EXPECT_EQ(Middle(list.Icon(-1, 2)), QColor(Qt::red));  // a node without an image still shows its mark
    EXPECT_EQ(Middle(list.Icon(0, 3)), QColor(Qt::blue));  // an empty slot draws nothing
    EXPECT_EQ(Middle(list.Icon(0, 99)), QColor(Qt::blue));
}
