#include "MainFormFixture.h"
#include "app/qt/FrameStyle.h"
#include "app/qt/icons/BakedFrameIcons.h"
#include "app/qt/icons/FrameIconArt.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class FrameIconsTest : public MainFormFixture {};

QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The form's pictures are drawn when the program is built: what it shows must
// be what the drawing code draws now, pixel for pixel and in the form's order.
TEST_F(FrameIconsTest, TheFormShowsItsPicturesAsTheyAreDrawn)
{
    Show();
    const std::vector<QImage> tree = frameicons::DrawTreeImages();
    ASSERT_EQ(form->TreeImages().Count(), static_cast<int>(tree.size()));
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(Pixels(form->TreeImages().Image(static_cast<int>(i))), tree[i]) << "tree image " << i;
    }
    const std::vector<QImage> tiles = frameicons::DrawBarTiles();
    constexpr int kStyleImages = 3;  // New, Open and Save come from the style
    ASSERT_EQ(form->BarImages().Count(), kStyleImages + static_cast<int>(tiles.size()));
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(Pixels(form->BarImages().Image(kStyleImages + static_cast<int>(i))), tiles[i]) << "tile " << i;
    }
    // New, Open and Save show the pictures the style itself gives.
    const auto* frame = dynamic_cast<const FrameStyle*>(form->style());
    ASSERT_NE(frame, nullptr) << "the form runs under the program's style";
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(frame->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);
    for (int i = 0; i < kStyleImages; ++i) {
        EXPECT_EQ(Pixels(form->BarImages().Image(i)),
                  Pixels(plain->standardPixmap(frameicons::kStyleTilePictures[static_cast<std::size_t>(i)])))
            << "style image " << i;
    }
    // The radio's node at the root of the tree wears the first tile.
    const QIcon root = form->Tree()->View()->topLevelItem(0)->icon(0);
    EXPECT_EQ(Pixels(root.pixmap(16, 16)), tree[0]);
}

}  // namespace
