#pragma once
#include <QImage>
#include <QStyle>

#include <string_view>
#include <vector>

// The pictures of FrameIconArt.h as drawn when the program was built (the
// source is written by bake_frame_icons into the build folder).
namespace frameicons {

std::vector<QImage> BakedTreeImages();
std::vector<QImage> BakedBarTiles();

// The style's pictures of the tool bar's New, Open and Save, in that order.
inline constexpr QStyle::StandardPixmap kStyleTilePictures[] = {
    QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton};
// Those pictures as the application's style gave them when the program was
// built (offscreen, no icon theme), and that style's name.
std::vector<QImage> BakedStyleTiles();
std::string_view BakedStyleName();

}  // namespace frameicons
