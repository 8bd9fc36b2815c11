/*
 * Dispatches a cell request by identifier to a handler, a recipe or an empty entry, all kept in a
 * fixed array. A recipe reads a bit field of the working image, runs its converter and writes the
 * value back when it changed. Claim makes duplicate or out-of-range registration fatal. Standard
 * fills one shared table on first use.
 */
#include "model/indCellTable.h"

#include "core/cmcEeprom.h"
#include "model/ListConverters.h"
#include "model/indCellRequest.h"
#include "platform/FatalError.h"

#include <cstdio>

namespace {

int Mask(const CellPlace& p)
{
    // For example, width 3 and lowBit 2 give 0b111 << 2 = 0x1C.
    return ((1 << p.width) - 1) << p.lowBit;
}

int ReadPlace(const cmcEeprom& image, const CellPlace& p)
{
    // For example, byte 0xB4 with mask 0x1C gives 0x14, shifted down to 5.
    return (image.GetByte(p.address) & Mask(p)) >> p.lowBit;
}

void WritePlace(cmcEeprom& image, const CellPlace& p, int value)
{
    const int byte = image.GetByte(p.address);
    // The new value is masked, so bits above the width are dropped. Writing 9 into that field of
    // 0xB4 gives 0xA0 | 0x04 = 0xA4.
    image.SetByte(p.address, static_cast<uint8_t>((byte & ~Mask(p)) | ((value << p.lowBit) & Mask(p))));
}

}  // namespace

CellRecipe ListCell(CellPlace place, std::string listName)
{
    return {place, [listName](indCellRequest& r, int& value) {
                return ListConv(r.Conv(), r.c, value, listName, Flex0);
            }};
}

CellRecipe NumberCell(CellPlace place, IntConvArgs args)
{
    return {place, [args](indCellRequest& r, int& value) { return IntConv(r.c, value, args); }};
}

CellRecipe TimerCell(CellPlace place, TimerArgs args)
{
    return {place, [args](indCellRequest& r, int& value) { return TimerConv(r.Conv(), r.c, value, args); }};
}

indCellTable::Entry& indCellTable::Claim(int cellId)
{
    // Valid identifiers run from 0 to kNoCell.
    if (cellId < 0 || cellId >= static_cast<int>(entries_.size())) {
        platform::Fatal("Cell " + std::to_string(cellId) + " is outside the cell vocabulary.");
    }
    Entry& e = entries_[static_cast<size_t>(cellId)];
    // Any entry kind other than None counts as taken, Empty included.
    if (e.kind != Kind::None) {
        platform::Fatal("Cell " + std::to_string(cellId) + " is registered twice.");
    }
    return e;
}

void indCellTable::AddHandler(int cellId, Handler handler)
{
    Entry& e = Claim(cellId);
    e.kind = Kind::Handler;
    e.handler = std::move(handler);
}

void indCellTable::AddRecipe(int cellId, CellRecipe recipe)
{
    Entry& e = Claim(cellId);
    e.kind = Kind::Recipe;
    e.recipe = std::move(recipe);
}

void indCellTable::AddEmpty(int cellId)
{
    Claim(cellId).kind = Kind::Empty;
}

bool indCellTable::Has(int cellId) const
{
    return cellId >= 0 && cellId < static_cast<int>(entries_.size()) &&
           entries_[static_cast<size_t>(cellId)].kind != Kind::None;
}

void indCellTable::RunRecipe(const CellRecipe& recipe, indCellRequest& r)
{
    cmcEeprom& image = r.Image();
    int value = ReadPlace(image, recipe.place);
    // The image is written and the flags are ORed only when the converter reports a change and the
    // request is not rendering.
    if (recipe.convert(r, value) != 0 && !r.Rendering()) {
        WritePlace(image, recipe.place, value);
        r.flags |= recipe.flagsOnChange;
    }
}

void indCellTable::Run(indCellRequest& r) const
{
    if (!Has(r.cellId)) {
        char text[32];
        // For example, cell 500 shows "500 *Yet*". 32 bytes hold any int.
        std::snprintf(text, sizeof text, "%d *Yet*", r.cellId);
        r.SetOutput(text);
        return;
    }
    const Entry& e = entries_[static_cast<size_t>(r.cellId)];
    switch (e.kind) {
    case Kind::Handler:
        e.handler(r);
        break;
    case Kind::Recipe:
        RunRecipe(e.recipe, r);
        break;
    // An Empty entry leaves the request's output alone.
    case Kind::Empty:
    case Kind::None:
        break;
    }
}

const indCellTable& indCellTable::Standard()
{
    static indCellTable table;
    // The lambda runs once, on the first call. Later calls return the filled table.
    static const bool built = [] {
        table.AddEmpty(CL_Null);
        for (int id = 921; id <= 936; ++id) {
            // CL_Null, 921 to 936 and kNoCell are claimed as empty before the groups register, so
            // a group that registered one of them would end in Fatal.
            table.AddEmpty(id);
        }
        table.AddEmpty(kNoCell);
        RegisterFreeAndMenuCells(table);
        RegisterCheckCells(table);
        RegisterCloneInfoCells(table);
        RegisterPopupCells(table);
        RegisterQrosAddressCells(table);
        return true;
    }();
    (void)built;
    return table;
}
