/*
 * Factories that turn addresses, places, bit lists and converters into cell recipes and handlers.
 * Each returned lambda captures its inputs by value. ScatteredBitsList and WordCell read the
 * working image and run the converter, then write back only when it reports a change and the
 * request is not rendering. RecordNameText stores the request's record after a changed name.
 */
#include "model/SettingCellKit.h"

#include "core/cmcEeprom.h"
#include "model/CellId.h"
#include "model/ImageBits.h"
#include "model/ListConverters.h"
#include "model/TextConverters.h"

#include <algorithm>

namespace cellkit {

datCh& RecordOf(indCellRequest& r, int kind)
{
    // The record is cached in the request and is decoded again only when its kind or index
    // differs.
    if (r.record.kind != kind || r.record.index != r.index) {
        r.Decode(kind, r.index);
    }
    return r.record;
}

Conv Decimal(FixedPointArgs args)
{
    return [args](indCellRequest& r, int& value) { return FixedPointConv(r.c, value, args); };
}

CellRecipe PlaceRecipe(const ListPlace& p)
{
    return ListCell(p.field, p.list);
}

CellRecipe PlaceRecipe(const TimerPlace& p)
{
    return TimerByteCell(WholeByte(p.address), p.unitsPerSecond, p.off);
}

FixedPointArgs Decimals(int d, double lo, double hi, int step)
{
    return FixedPointArgs{d, std::max(d, 1), lo, hi, step, false, false};
}

indCellTable::Handler ScatteredBitsList(std::string listName, std::vector<ImageField> highToLow)
{
    return [listName = std::move(listName), bits = std::move(highToLow)](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        int value = 0;
        for (const ImageField& b : bits) {
            // The first field becomes the highest bit, so fields reading 1, 0, 1 give 5.
            value = (value << 1) | (GetBit(image, b) ? 1 : 0);
        }
        if (ListConv(r.Conv(), r.c, value, listName, Flex0) == 0 || r.Rendering()) {
            return;
        }
        for (size_t i = 0; i < bits.size(); ++i) {
            // Writing 5 over three fields sets bits[0] from bit 2, bits[1] from bit 1 and bits[2]
            // from bit 0.
            SetBit(image, bits[i], ((value >> (bits.size() - 1 - i)) & 1) != 0);
        }
    };
}

indCellTable::Handler WordCell(int address, Conv conv)
{
    return [address, conv = std::move(conv)](indCellRequest& r) {
        cmcEeprom& image = r.Image();
        int value = image.GetWord(address);
        if (conv(r, value) != 0 && !r.Rendering()) {
            // Clamping keeps out-of-range results from wrapping: -1 stores 0.
            image.SetWord(address, static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)));
        }
    };
}

indCellTable::Handler MakerOnly(indCellTable::Handler handler)
{
    return [handler = std::move(handler)](indCellRequest& r) {
        // Outside maker mode the wrapped handler is never called.
        if (r.MakerMode()) {
            handler(r);
        }
    };
}

indCellTable::Handler MakerOnly(CellRecipe recipe)
{
    return MakerOnly([recipe = std::move(recipe)](indCellRequest& r) { indCellTable::RunRecipe(recipe, r); });
}

}  // namespace cellkit

namespace cellkit {

indCellTable::Handler RecordNameText()
{
    return [](indCellRequest& r) {
        // The record is stored only when the text conversion reports a change.
        if (SegTextConv(r.Conv(), r.c, r.record.name, false) != 0) {
            r.StoreRecord();
        }
    };
}

}  // namespace cellkit
