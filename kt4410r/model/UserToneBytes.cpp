/*
 * Decides whether a user-tone cell would write an image byte that a different cell owns.
 * BytesSetBy lists the addresses a cell and row write, and OwnerOf maps each address to its owning
 * cell and row. On model type 0, OwnerOf checks the two-tone areas first. OwnerKey folds the two
 * decode cells onto the encode cell, so a tone's own words never count as shared.
 * UserToneCellShared compares the owner of every written address with the cell's own key.
 */
#include "model/UserToneBytes.h"

#include "model/CellId.h"
#include "model/ImageLayout.h"

#include <vector>

namespace {

// Row 15 stands for the common period and no-tone bytes rather than a tone.
constexpr int kCommonRow = 15;
constexpr int kLandMobile = 0;

// Who a byte belongs to: a cell and its row. The three cells of a user tone's
// words (encode, decode from, decode to) store one record, so they own its
// bytes together, under the encode cell.
struct Owner {
    int cellId = 0;
    // The default Owner, cell 0 and row -1, marks an address that none of the known areas claims.
    int row = -1;
    bool operator==(const Owner&) const = default;
};

Owner OwnerKey(int cellId, int row)
{
    if (cellId == CL_UTone_Dec_Low || cellId == CL_UTone_Dec_High) {
        return {CL_UTone_Encode, row};
    }
    return {cellId, row};
}

bool Within(int address, int begin, int end)
{
    return address >= begin && address < end;
}

// A timing table owns the entries that fit before the next table: as many
// as the tables lie apart.
constexpr int kTimingRows = area::kUserToneNoTone.base - area::kUserTonePeriods.base;
// These checks keep the three timing tables equally far apart, with the common period byte at the
// same distance after the lengths table. Because of that, an address past one table's rows always
// lands in the next table's rows, or on the common period byte.
static_assert(area::kUserToneLengths.base - area::kUserToneNoTone.base == kTimingRows);
static_assert(addr::kUserToneCommonPeriod == area::kUserToneLengths.base + kTimingRows);

Owner OwnerOf(int address, int modelType)
{
    if (modelType == kLandMobile) {
        // These come first, so on the land-mobile radio the two-tone cells own the bytes even
        // where a user-tone area below also covers them.
        if (Within(address, area::kTwoToneRxFreqs.Begin(), area::kTwoToneRxFreqs.End())) {
            return {CL_2T_RxFreq_1st, 0};
        }
        if (address == addr::kTwoToneNoToneTimer) {
            return {CL_2T_NotoneTimer, 0};
        }
        if (Within(address, area::kTwoTonePeriods.Begin(), area::kTwoTonePeriods.End())) {
            return {CL_2T_1st_Period, 0};
        }
    }
    if (Within(address, addr::kUserCtcss, addr::kUserCtcss + 2)) {
        return {CL_Exp_UserCtcss, 0};
    }
    if (Within(address, area::kUserToneEncode.Begin(), area::kUserToneEncode.End())) {
        // The row is the offset divided by the stride. Encode and decode bytes of a tone both map
        // to the encode cell, so a tone's three cells share one owner.
        return {CL_UTone_Encode, (address - area::kUserToneEncode.base) / area::kUserToneEncode.stride};
    }
    if (Within(address, area::kUserToneDecode.Begin(), area::kUserToneDecode.End())) {
        return {CL_UTone_Encode, (address - area::kUserToneDecode.base) / area::kUserToneDecode.stride};
    }
    for (const auto& [cellId, table] : {std::pair{CL_UTone_TonePeriod, area::kUserTonePeriods},
                                        std::pair{CL_UTone_NotoneTimer, area::kUserToneNoTone},
                                        std::pair{CL_UTone_Length, area::kUserToneLengths}}) {
        // Each table claims kTimingRows bytes from its base, with row equal to the offset. A row
        // whose byte lies past that span is owned by the next table.
        if (Within(address, table.base, table.base + kTimingRows)) {
            return {cellId, address - table.base};
        }
    }
    if (address == addr::kUserToneCommonPeriod) {
        return {CL_UTone_TonePeriod, kCommonRow};
    }
    if (address == addr::kUserToneCommonNoTone) {
        return {CL_UTone_NotoneTimer, kCommonRow};
    }
    return {};
}

// The bytes whose value the cell sets. The encode cell sets the tone's decode
// window as well.
std::vector<int> BytesSetBy(int cellId, int row)
{
    // Tone words and length bytes exist only for rows of the encode table; period and no-tone
    // cells always name one byte, the common byte at row 15.
    const bool tone = row >= area::kUserToneEncode.first && row <= area::kUserToneEncode.last;
    const int encode = area::kUserToneEncode.At(row);
    const int decode = area::kUserToneDecode.At(row);
    switch (cellId) {
    case CL_UTone_Encode:
        return tone ? std::vector<int>{encode, encode + 1, decode, decode + 1, decode + 2, decode + 3}
                    : std::vector<int>{};
    case CL_UTone_Dec_Low:
        return tone ? std::vector<int>{decode, decode + 1} : std::vector<int>{};
    case CL_UTone_Dec_High:
        return tone ? std::vector<int>{decode + 2, decode + 3} : std::vector<int>{};
    case CL_UTone_TonePeriod:
        return {row == kCommonRow ? addr::kUserToneCommonPeriod : area::kUserTonePeriods.At(row)};
    case CL_UTone_NotoneTimer:
        return {row == kCommonRow ? addr::kUserToneCommonNoTone : area::kUserToneNoTone.At(row)};
    case CL_UTone_Length:
        return tone ? std::vector<int>{area::kUserToneLengths.At(row)} : std::vector<int>{};
    default:
        return {};
    }
}

}  // namespace

bool UserToneCellShared(int cellId, int row, int modelType)
{
    // Rows outside 0-15 are never reported as shared.
    if (row < 0 || row > kCommonRow) {
        return false;
    }
    const Owner self = OwnerKey(cellId, row);
    for (int address : BytesSetBy(cellId, row)) {
        const Owner owner = OwnerOf(address, modelType);
        // Bytes with no owner, or owned under the cell's own key, do not count. So the encode cell
        // setting its tone's decode window is not sharing.
        if (owner != Owner{} && owner != self) {
            return true;
        }
    }
    return false;
}
