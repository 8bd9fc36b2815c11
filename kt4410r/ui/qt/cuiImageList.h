#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <array>
#include <vector>

// The images of tree nodes, menu items and tool buttons, by index. Every
// image has the list's size. Two overlay slots name images that are drawn
// over a node's own image: the owner image list registers image 9 (the error
// mark) as overlay 0 and image 8 (the warning mark) as overlay 1.
class cuiImageList {
public:
    static constexpr int kWarningImage = 8;
    static constexpr int kErrorImage = 9;
    static constexpr int kErrorOverlay = 0;
    static constexpr int kWarningOverlay = 1;
    static constexpr int kOverlaySlots = 4;

    explicit cuiImageList(QSize size = QSize(16, 16)) : size_(size) {}

    QSize Size() const { return size_; }
    int Count() const { return static_cast<int>(images_.size()); }
    // Appends an image, scaled to the list's size; returns its index.
    int Add(const QPixmap& image);
    // The image at index; a null pixmap outside the list.
    QPixmap Image(int index) const;

    // Registers image as overlay slot `overlay`; false when either is out of range.
    bool SetOverlay(int overlay, int image);
    // Image of overlay slot overlay, or -1 when none is registered.
    int OverlayImage(int overlay) const;
    // Registers the error and warning marks as overlays 0 and 1.
    void RegisterMarkOverlays();

    // The image at index with the overlay's image drawn over it (overlay -1:
    // none). A missing image gives the overlay alone, or a null icon.
    QIcon Icon(int index, int overlay = -1) const;

private:
    QSize size_;
    std::vector<QPixmap> images_;
    std::array<int, kOverlaySlots> overlays_{-1, -1, -1, -1};
};
