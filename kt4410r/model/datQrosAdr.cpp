/*
 * Reads and writes the Qros entry count in the image and derives the 46-row range table from it;
 * LoadCount and StoreCount both end in Rebuild, so the table follows the count they read or wrote.
 */
#include "model/datQrosAdr.h"

#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"

datQrosAdr::datQrosAdr(cmcEeprom* image) : image_(image)
{
    LoadCount();
}

void datQrosAdr::LoadCount()
{
    count = image_ != nullptr ? image_->GetWord(addr::kQrosAddressCount) : 0;
    Rebuild();
}

void datQrosAdr::StoreCount()
{
    if (image_ != nullptr) {
        image_->SetWord(addr::kQrosAddressCount, static_cast<uint16_t>(count));
    }
    Rebuild();
}

void datQrosAdr::Rebuild()
{
    const int n = count;
    // Rows 5 and 6 span the entries in use and row 2 the free ones: count 100 gives {0, 99} and
    // {100, 4095}.
    const Range fixed[] = {{0, 0}, {0, kMaxCount}, {n, kMaxCount}, {kMaxCount, kMaxCount},
                           {0, kMaxCount}, {0, n - 1}, {0, n - 1}};
    int row = 0;
    for (const Range& r : fixed) {
        ranges_[static_cast<std::size_t>(row++)] = r;
    }
    // Rows 7-13 take the free span and the remaining rows up to 45 the whole space.
    for (; row <= 13; ++row) {
        ranges_[static_cast<std::size_t>(row)] = {n, kMaxCount};
    }
    for (; row < kRangeRows; ++row) {
        ranges_[static_cast<std::size_t>(row)] = {0, kMaxCount};
    }
}
