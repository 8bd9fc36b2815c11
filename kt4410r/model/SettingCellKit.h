#pragma once
#include "model/ImageLayout.h"
#include "model/NumberConverters.h"
#include "model/datCh.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"

#include <functional>
#include <string>
#include <vector>

// Building blocks of the setting cells: cells over fields of the request's
// record, over scattered bits, 16-bit words and text runs of the working image.
namespace cellkit {

using Conv = std::function<int(indCellRequest& request, int& value)>;

// The request's record as kind `kind`: decoded again when the dispatcher
// decoded another kind (a cell asked under another category).
datCh& RecordOf(indCellRequest& r, int kind);

Conv Decimal(FixedPointArgs args);

// A fixed-point cell with d decimals shown as stored (at least one shown).
FixedPointArgs Decimals(int d, double lo, double hi, int step = 1);

// A cell that is one list over some bits of one image byte.
struct ListPlace {
    int cellId;
    const char* list;
    ImageField field;
};

// A cell that is a timer in one whole image byte, counted in 1/unitsPerSecond
// seconds; with `off` a zero byte reads as off.
struct TimerPlace {
    int cellId;
    int address;
    int unitsPerSecond;
    bool off = false;
};

// The recipe of a place.
CellRecipe PlaceRecipe(const ListPlace& p);
CellRecipe PlaceRecipe(const TimerPlace& p);

// A list cell whose value is made of single bits (one-bit fields) spread over
// image bytes, given from the value's highest bit down; a change writes
// exactly those bits.
indCellTable::Handler ScatteredBitsList(std::string listName, std::vector<ImageField> highToLow);

// A cell over the 16-bit big-endian word at address.
indCellTable::Handler WordCell(int address, Conv conv);

// The handler runs only while the maker mode is on; otherwise the cell shows
// nothing and takes no input.
indCellTable::Handler MakerOnly(indCellTable::Handler handler);
indCellTable::Handler MakerOnly(CellRecipe recipe);

}  // namespace cellkit

namespace cellkit {
// Plain numbers lo..hi (offset shown on top of the stored value).
inline IntConvArgs Range(int lo, int hi, int offset = 0)
{
    IntConvArgs args;
    args.lo = lo;
    args.hi = hi;
    args.offset = offset;
    return args;
}
}  // namespace cellkit

namespace cellkit {
// A segment-text cell over the 8-character name of the request's record.
indCellTable::Handler RecordNameText();
}  // namespace cellkit
