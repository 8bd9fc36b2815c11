#pragma once
#include <QImage>

#include <vector>

// The pictures of the main form's own: the tree nodes' tiles with their
// warning and error marks, and the tool bar's tiles (the buttons after New,
// Open and Save, whose pictures come from the style). Each is 16 x 16,
// premultiplied ARGB, in the order the form adds them to its image lists.
//
// The program does not draw them: bake_frame_icons draws them when the
// program is built and the program takes the built copies
// (BakedFrameIcons.h), because their letters would set up two more fonts
// (bold, at 10 and 7 pixels) at every start.
namespace frameicons {

std::vector<QImage> DrawTreeImages();
std::vector<QImage> DrawBarTiles();

}  // namespace frameicons
