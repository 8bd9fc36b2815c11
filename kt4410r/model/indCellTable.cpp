/*
 * Turns converters into cell entries and stores them by cell identifier. Recipe builders wrap a
 * converter and its arguments in a closure that captures them by value, and the decorators wrap an
 * existing converter or handler in another closure. Each request reads the field's current value,
 * passes it through the converter, and writes it back only when the converter reports a change
 * outside rendering. Standard registers every cell group once, on its first call, and hands out
 * the same table after that.
 */
#include "model/indCellTable.h"

#include "core/cmcEeprom.h"
#include "model/ConvEnv.h"
#include "model/ImageBits.h"
#include "model/ListConverters.h"
#include "model/TextConverters.h"
#include "model/indCellRequest.h"
#include "platform/FatalError.h"

#include <cstdio>

CellRecipe::Converter ListConverter(std::string listName, int dropDownCell)
{
    // The list name and drop-down cell are copied into the closure, so the converter keeps them
    // after the caller's strings are gone.
    return [listName, dropDownCell](indCellRequest& r, int& value) {
        return ListConv(r.Conv(), r.c, value, listName, dropDownCell);
    };
}

CellRecipe ListCell(ImageField place, std::string listName)
{
    return {place, ListConverter(std::move(listName))};
}

void RunRecordCell(indCellRequest& r, const RecordField& field, const CellRecipe::Converter& convert,
                   int flagsOnChange)
{
    int value = field.get(r.record);
    // A nonzero return from the converter means the value changed. Rendering requests never store
    // the record or raise flags, even when the converter returns nonzero.
    if (convert(r, value) != 0 && !r.Rendering()) {
        field.set(r.record, value);
        r.StoreRecord();
        r.flags |= flagsOnChange;
    }
}

std::function<void(indCellRequest&)> RecordCell(RecordField field, CellRecipe::Converter convert, int flagsOnChange)
{
    return [field = std::move(field), convert = std::move(convert), flagsOnChange](indCellRequest& r) {
        RunRecordCell(r, field, convert, flagsOnChange);
    };
}

void RunSegTextField(indCellRequest& r, int address, int length)
{
    cmcEeprom& image = r.Image();
    // The converter edits this copy of the bytes in place; the image is written only after an
    // accepted change, so a refused edit leaves the image untouched.
    std::vector<uint8_t> field(static_cast<size_t>(length));
    image.ReadBlock(address, field.data(), length);
    if (SegTextConv(r.Conv(), r.c, field, false) != 0 && !r.Rendering()) {
        image.WriteBlock(address, field.data(), length);
    }
}

std::function<void(indCellRequest&)> SegTextField(int address, int length)
{
    return [address, length](indCellRequest& r) { RunSegTextField(r, address, length); };
}

std::function<void(indCellRequest&)> FixedText(std::string text)
{
    return [text = std::move(text)](indCellRequest& r) { r.SetOutput(text); };
}

CellRecipe NumberCell(ImageField place, IntConvArgs args)
{
    return {place, [args](indCellRequest& r, int& value) { return IntConv(r.c, value, args); }};
}

CellRecipe NumberCell(ImageField place, int lo, int hi)
{
    // Only the bounds are set here; all other IntConvArgs keep their default values.
    IntConvArgs args;
    args.lo = lo;
    args.hi = hi;
    return NumberCell(place, args);
}

CellRecipe TimerByteCell(ImageField place, int unitsPerSecond, bool off)
{
    TimerArgs args;
    args.unitsPerSecond = unitsPerSecond;
    args.off = off;
    return TimerCell(place, args);
}

CellRecipe TimerCell(ImageField place, TimerArgs args)
{
    return {place, [args](indCellRequest& r, int& value) { return TimerConv(r.Conv(), r.c, value, args); }};
}

CellRecipe DecimalCell(ImageField place, FixedPointArgs args)
{
    return {place, [args](indCellRequest& r, int& value) { return FixedPointConv(r.c, value, args); }};
}

CellTest ImageBitSet(ImageField field)
{
    return [field](const indCellRequest& r) { return GetBit(r.Image(), field); };
}

CellTest ImageBitClear(ImageField field)
{
    return [field](const indCellRequest& r) { return !GetBit(r.Image(), field); };
}

CellRecipe GreyedWhen(CellRecipe recipe, CellTest greyed)
{
    recipe.convert = [inner = std::move(recipe.convert), greyed = std::move(greyed)](indCellRequest& r, int& value) {
        // The test runs on every request, including rendering ones, before the inner converter, so
        // the grey colour is already set when the text is produced.
        if (greyed(r)) {
            r.Grey();
        }
        return inner(r, value);
    };
    return recipe;
}

indCellTable::Handler ReadOnlyWhen(CellTest readOnly, indCellTable::Handler inner)
{
    return [readOnly = std::move(readOnly), inner = std::move(inner)](indCellRequest& r) {
        // For example, with readOnly true and a rendering request, inner renders, its warning mark
        // is cleared, and the cell is disabled. With readOnly true and an edit request, inner
        // never runs, so the input is dropped and the cell is only disabled.
        if (!readOnly(r)) {
            inner(r);
            return;
        }
        if (r.Rendering()) {
            inner(r);
            r.c.flags &= static_cast<uint8_t>(~cmcCellCapsule::kWarning);
        }
        r.Disable();
    };
}

CellRecipe EmptyUnless(CellRecipe recipe, CellTest applies)
{
    recipe.convert = [inner = std::move(recipe.convert), applies = std::move(applies)](indCellRequest& r, int& value) {
        // Returning 0 reports "unchanged", so RunRecipe writes nothing when the test fails.
        return applies(r) ? inner(r, value) : 0;
    };
    return recipe;
}

CellRecipe FlagsAlways(CellRecipe recipe, int flags)
{
    recipe.convert = [inner = std::move(recipe.convert), flags](indCellRequest& r, int& value) {
        // The flags are added before the inner converter runs, so rendering requests get them too.
        r.flags |= flags;
        return inner(r, value);
    };
    return recipe;
}

indCellTable::Entry& indCellTable::Claim(int cellId)
{
    // The valid identifiers are 0 through kNoCell, because entries_ holds kNoCell + 1 entries.
    if (cellId < 0 || cellId >= static_cast<int>(entries_.size())) {
        platform::Fatal("Cell " + std::to_string(cellId) + " is outside the cell vocabulary.");
    }
    Entry& e = entries_[static_cast<size_t>(cellId)];
    // Only an entry still of kind None is free, so an empty entry also counts as claimed.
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

bool indCellTable::Handles(int cellId) const
{
    if (!Has(cellId)) {
        return false;
    }
    const Kind kind = entries_[static_cast<size_t>(cellId)].kind;
    return kind == Kind::Handler || kind == Kind::Recipe;
}

void indCellTable::RunRecipe(const CellRecipe& recipe, indCellRequest& r)
{
    cmcEeprom& image = r.Image();
    // GetBits and SetBits work on the field's bits only, so other bits sharing the byte keep their
    // values.
    int value = GetBits(image, recipe.place);
    if (recipe.convert(r, value) != 0 && !r.Rendering()) {
        SetBits(image, recipe.place, value);
        r.flags |= recipe.flagsOnChange;
    }
}

void indCellTable::Run(indCellRequest& r) const
{
    if (!Has(r.cellId)) {
        // The buffer holds any int plus the suffix; for example, cell 512 shows "512 *Yet*".
        char text[32];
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
    case Kind::Empty:
    // None cannot reach this point after Has, but it is listed so that every kind is covered.
    case Kind::None:
        break;
    }
}

const indCellTable& indCellTable::Standard()
{
    // The lambda runs once, while the local static is first initialised, so the groups are
    // registered a single time even if Standard is called again.
    static indCellTable table;
    static const bool built = [] {
        // The fixed empty entries are claimed first, so a group that also registers one of these
        // identifiers fails in Claim as a duplicate.
        table.AddEmpty(CL_Null);
        for (int id = 921; id <= 936; ++id) {
            table.AddEmpty(id);
        }
        table.AddEmpty(kNoCell);
        RegisterFreeAndMenuCells(table);
        RegisterCheckCells(table);
        RegisterCloneInfoCells(table);
        RegisterPopupCells(table);
        RegisterQrosAddressCells(table);
        RegisterBankChannelCells(table);
        RegisterSignallingCells(table);
        RegisterKeyDisplayCells(table);
        RegisterSetModeCells(table);
        RegisterCommonSettingCells(table);
        RegisterTextDtmfScanCells(table);
        RegisterToneCodeCells(table);
        RegisterMakerCells(table);
        RegisterSignalling2Cells(table);
        return true;
    }();
    (void)built;
    return table;
}
