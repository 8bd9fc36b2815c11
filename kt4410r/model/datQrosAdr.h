#pragma once
#include <array>
#include <cstddef>

class cmcEeprom;

// The Qros address space 0-4095 is split by one editable number, the entry
// count, kept big-endian in the working image. An object binds to the image
// (not owned) and keeps the count and the ranges derived from it.
class datQrosAdr {
public:
    static constexpr int kMaxCount = 4095;
    static constexpr int kRangeRows = 46;

    struct Range {
        int start = 0;
        int end = 0;
        bool operator==(const Range&) const = default;
    };

    // Binds the image and loads the count from it.
    explicit datQrosAdr(cmcEeprom* image);
    virtual ~datQrosAdr() = default;
    datQrosAdr(const datQrosAdr&) = delete;
    datQrosAdr& operator=(const datQrosAdr&) = delete;

    // count := the image's word (0 without an image); then Rebuild.
    void LoadCount();
    // Writes count into the image (nothing without one); then Rebuild.
    void StoreCount();
    // Recomputes the range table from count.
    virtual void Rebuild();

    int count = 0;
    const Range& RangeAt(int row) const { return ranges_.at(static_cast<std::size_t>(row)); }

private:
    cmcEeprom* image_;
    std::array<Range, kRangeRows> ranges_{};
};
