#include "app/qt/FrameStyle.h"
#include "app/qt/icons/BakedFrameIcons.h"
#include "testsupport/TempDir.h"
#include "testsupport/QtTestApp.h"

#include <QApplication>
#include <QIcon>
#include <QColor>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The icon FrameStyle hands out must draw what the style underneath would
// have drawn at once, at every size the style has and for either direction.
void ExpectSameIcon(const QIcon& shown, const QIcon& style, const char* what)
{
    ASSERT_FALSE(style.isNull()) << what;
    EXPECT_FALSE(shown.isNull()) << what;
    const QList<QSize> sizes = style.availableSizes();
    ASSERT_FALSE(sizes.isEmpty()) << what;
    EXPECT_EQ(shown.availableSizes(), sizes) << what;
    for (const QSize& size : sizes) {
        EXPECT_EQ(Pixels(shown.pixmap(size)), Pixels(style.pixmap(size))) << what << " at " << size.width() << "x"
                                                                          << size.height();
    }
}

TEST(FrameStyleTest, OverflowButtonsDrawTheStylesOwnPictures)
{
    testsupport::QtTestApp();
    FrameStyle style;
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QWidget rtlWidget;
    rtlWidget.setLayoutDirection(Qt::RightToLeft);
    const struct {
        QStyle::StandardPixmap which;
        const QStyleOption* option;
        const QWidget* widget;
        const char* what;
    } cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr, "horizontal"},
        {QStyle::SP_ToolBarVerticalExtensionButton, nullptr, nullptr, "vertical"},
        {QStyle::SP_ToolBarHorizontalExtensionButton, &leftToRight, nullptr, "horizontal, left to right"},
        {QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft, nullptr, "horizontal, right to left"},
        {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &rtlWidget, "horizontal, right-to-left widget"},
        {QStyle::SP_FileIcon, nullptr, nullptr, "file"},
    };
    for (const auto& c : cases) {
        const QIcon shown = style.standardIcon(c.which, c.option, c.widget);
        const QIcon direct = style.baseStyle()->standardIcon(c.which, c.option, c.widget);
        ExpectSameIcon(shown, direct, c.what);
        // A copy taken before first use draws the same.
        const QIcon early = QIcon(style.standardIcon(c.which, c.option, c.widget));
        ExpectSameIcon(early, direct, c.what);
    }
    // The two directions really differ, so the case above sees a lost option.
    EXPECT_NE(Pixels(style.baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &leftToRight)
                         .pixmap(16, 10)),
              Pixels(style.baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft)
                         .pixmap(16, 10)));
}

// The bars built as the program builds them, under the style as the
// application's, carry the style's pictures on their overflow buttons; an icon
// whose widget left first still draws.
TEST(FrameStyleTest, BarsBuiltUnderTheStyleKeepTheirOverflowPictures)
{
    testsupport::QtTestApp();
    const QString before = QApplication::style()->name();
    auto* style = new FrameStyle;
    QApplication::setStyle(style);  // the application owns it from here
    {
        auto menuBar = std::make_unique<QMenuBar>();
        auto toolBar = std::make_unique<QToolBar>();
        const QIcon horizontal = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        for (QWidget* bar : {static_cast<QWidget*>(menuBar.get()), static_cast<QWidget*>(toolBar.get())}) {
            const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
            ASSERT_EQ(buttons.size(), 1) << bar->metaObject()->className();
            ExpectSameIcon(buttons.front()->icon(), horizontal, bar->metaObject()->className());
        }
        const QIcon kept = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, menuBar.get());
        menuBar.reset();
        ExpectSameIcon(kept, horizontal, "after its widget left");
    }
    QApplication::setStyle(before);
}

// New, Open and Save: the copies taken when the program was built are the
// style's pixels, and a desktop icon theme with pictures of its own for them
// wins over those copies just as it wins in the style.
TEST(FrameStyleTest, ToolBarPicturesAreTheStylesWithOrWithoutAnIconTheme)
{
    testsupport::QtTestApp();
    FrameStyle style;
    const std::vector<QImage> built = frameicons::BakedStyleTiles();
    ASSERT_EQ(built.size(), std::size(frameicons::kStyleTilePictures));
    for (std::size_t i = 0; i < built.size(); ++i) {
        const QStyle::StandardPixmap which = frameicons::kStyleTilePictures[i];
        EXPECT_EQ(Pixels(style.standardPixmap(which)), Pixels(style.baseStyle()->standardPixmap(which))) << i;
        EXPECT_EQ(Pixels(style.standardPixmap(which)), built[i].convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << i;
    }

    // A theme with a plain square of its own colour under each name the style
    // looks for.
    testsupport::TempDir dir;
    const std::filesystem::path actions = dir.Path() / "rs-plain" / "16x16" / "actions";
    std::filesystem::create_directories(actions);
    std::ofstream(dir.Path() / "rs-plain" / "index.theme")
        << "[Icon Theme]\nName=rs-plain\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n";
    const char* names[] = {"text-x-generic", "folder-open", "document-save"};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(colours[i]);
        ASSERT_TRUE(square.save(QString::fromStdString((actions / (std::string(names[i]) + ".png")).string())));
    }
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(dir.Path().string())});
    QIcon::setThemeName(QStringLiteral("rs-plain"));
    for (std::size_t i = 0; i < built.size(); ++i) {
        const QStyle::StandardPixmap which = frameicons::kStyleTilePictures[i];
        const QImage shown = Pixels(style.standardPixmap(which));
        EXPECT_EQ(shown, Pixels(style.baseStyle()->standardPixmap(which))) << i;
        EXPECT_EQ(shown.pixelColor(8, 8), colours[i]) << i;
    }
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}

}  // namespace
