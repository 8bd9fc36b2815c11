#pragma once
#include <QImage>

#include <vector>

// The pictures of FrameIconArt.h as drawn when the program was built (the
// source is written by bake_frame_icons into the build folder).
namespace frameicons {

std::vector<QImage> BakedTreeImages();
std::vector<QImage> BakedBarTiles();

}  // namespace frameicons
