/*
 * Stores pixmaps at one fixed size and builds icons from an image plus an optional overlay mark.
 * Add scales each image to the list size. Image and OverlayImage turn bad indices into a null
 * pixmap or -1. Icon relies on this: an unset or out-of-range overlay yields a null mark, so it
 * returns the plain image.
 */
#include "ui/qt/cuiImageList.h"

#include <QPainter>

int cuiImageList::Add(const QPixmap& image)
{
    // Null images and images already at the list size are stored unchanged; any other size is
    // stretched without keeping aspect ratio, e.g. 32x24 becomes 16x16.
    images_.push_back(image.isNull() || image.size() == size_
                          ? image
                          : image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap cuiImageList::Image(int index) const
{
    if (index < 0 || index >= Count()) {
        return {};
    }
    return images_[static_cast<size_t>(index)];
}

bool cuiImageList::SetOverlay(int overlay, int image)
{
    if (overlay < 0 || overlay >= kOverlaySlots || image < 0 || image >= Count()) {
        return false;
    }
    // A slot can be reassigned; only the image index's validity at this moment is checked.
    overlays_[static_cast<size_t>(overlay)] = image;
    return true;
}

int cuiImageList::OverlayImage(int overlay) const
{
    if (overlay < 0 || overlay >= kOverlaySlots) {
        return -1;
    }
    return overlays_[static_cast<size_t>(overlay)];
}

void cuiImageList::RegisterMarkOverlays()
{
    SetOverlay(kErrorOverlay, kErrorImage);
    SetOverlay(kWarningOverlay, kWarningImage);
}

QIcon cuiImageList::Icon(int index, int overlay) const
{
    const QPixmap base = Image(index);
    // With overlay -1, OverlayImage gives -1 and Image(-1) gives a null pixmap, so the plain
    // branch is taken.
    const QPixmap mark = Image(OverlayImage(overlay));
    if (mark.isNull()) {
        return base.isNull() ? QIcon() : QIcon(base);
    }
    // The transparent canvas at list size keeps uncovered areas see-through; the base is drawn
    // first so the mark lands on top.
    QPixmap out(size_);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (!base.isNull()) {
        p.drawPixmap(0, 0, base);
    }
    p.drawPixmap(0, 0, mark);
    p.end();
    return QIcon(out);
}
