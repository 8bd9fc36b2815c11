// bake_frame_icons FILE: writes the C++ source of BakedFrameIcons.h, the
// pictures of FrameIconArt.h as they are drawn here and the style's pictures
// of the tool bar's New, Open and Save as the style gives them here, pixel for
// pixel. The build runs it (offscreen); a file that would not change is left
// alone, so that nothing is rebuilt for it.
#include "app/qt/icons/BakedFrameIcons.h"
#include "app/qt/icons/FrameIconArt.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The premultiplied pixels as stored, row by row: what a QImage of that
// format takes back from the array.
std::string PixelArray(const char* name, const std::vector<QImage>& images)
{
    std::ostringstream out;
    out << "const std::uint32_t " << name << "[" << images.size() << "][256] = {\n";
    for (const QImage& drawn : images) {
        const QImage image = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << "    {";
        for (int y = 0; y < 16; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            out << "\n        ";
            for (int x = 0; x < 16; ++x) {
                char word[16];
                std::snprintf(word, sizeof word, "0x%08X,", static_cast<unsigned>(row[x]));
                out << word;
            }
        }
        out << "\n    },\n";
    }
    out << "};\n\n";
    return out.str();
}

// The style's pictures as it hands them to the form. Each must be 16 x 16
// like the form's own; a style that gives another size stops the build.
std::vector<QImage> StyleTiles()
{
    std::vector<QImage> images;
    for (const QStyle::StandardPixmap which : frameicons::kStyleTilePictures) {
        const QPixmap pixmap = QApplication::style()->standardPixmap(which);
        if (pixmap.size() != QSize(16, 16) || pixmap.devicePixelRatio() != 1.0) {
            std::fprintf(stderr, "bake_frame_icons: the style's picture %d is %dx%d at ratio %g, not 16x16 at 1\n",
                         static_cast<int>(which), pixmap.width(), pixmap.height(), pixmap.devicePixelRatio());
            std::exit(1);
        }
        images.push_back(pixmap.toImage());
    }
    return images;
}

// The style's name as a C++ string literal (style names are plain words).
std::string StyleNameLiteral()
{
    std::string literal = "\"";
    for (const char c : QApplication::style()->name().toStdString()) {
        if (c == '"' || c == '\\') {
            literal += '\\';
        }
        literal += c;
    }
    return literal + "\"";
}

std::string Source()
{
    std::string text =
        "// Written by bake_frame_icons when the program was built: do not edit.\n"
        "#include \"app/qt/icons/BakedFrameIcons.h\"\n\n"
        "#include <cstddef>\n"
        "#include <cstdint>\n\n"
        "namespace frameicons {\n"
        "namespace {\n\n";
    text += PixelArray("kTreeImages", frameicons::DrawTreeImages());
    text += PixelArray("kBarTiles", frameicons::DrawBarTiles());
    text += PixelArray("kStyleTiles", StyleTiles());
    text +=
        "template <std::size_t N>\n"
        "std::vector<QImage> Images(const std::uint32_t (&pixels)[N][256])\n"
        "{\n"
        "    std::vector<QImage> images;\n"
        "    for (const auto& picture : pixels) {\n"
        "        images.emplace_back(reinterpret_cast<const uchar*>(picture), 16, 16, 64,\n"
        "                            QImage::Format_ARGB32_Premultiplied);\n"
        "    }\n"
        "    return images;\n"
        "}\n\n"
        "}  // namespace\n\n"
        "std::vector<QImage> BakedTreeImages()\n{\n    return Images(kTreeImages);\n}\n\n"
        "std::vector<QImage> BakedBarTiles()\n{\n    return Images(kBarTiles);\n}\n\n"
        "std::vector<QImage> BakedStyleTiles()\n{\n    return Images(kStyleTiles);\n}\n\n"
        "std::string_view BakedStyleName()\n{\n    return " +
        StyleNameLiteral() +
        ";\n}\n\n"
        "}  // namespace frameicons\n";
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake_frame_icons FILE\n");
        return 2;
    }
    const std::string text = Source();
    std::ifstream existing(argv[1], std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
    if (existing && before == text) {
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "bake_frame_icons: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
