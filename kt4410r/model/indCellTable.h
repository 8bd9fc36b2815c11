#pragma once
#include "model/CellId.h"
#include "model/ImageLayout.h"
#include "model/NumberConverters.h"
#include "model/datCh.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class indCellRequest;

// A cell that is one converter over one place, a field of the working image
// (a whole byte is WholeByte(address)): the value is read from the place,
// handed to the converter, and written back when the converter says it
// changed (never while rendering); a write changes only the field's bits and
// the result flags then get flagsOnChange.
struct CellRecipe {
    using Converter = std::function<int(indCellRequest& request, int& value)>;
    ImageField place = WholeByte(0);
    Converter convert;
    int flagsOnChange = 0;
};

// Recipes over the common converters.
CellRecipe::Converter ListConverter(std::string listName, int dropDownCell = Flex0);
CellRecipe ListCell(ImageField place, std::string listName);
CellRecipe NumberCell(ImageField place, IntConvArgs args);
// IntConv's byte form limited to lo..hi.
CellRecipe NumberCell(ImageField place, int lo, int hi);
// The byte form of TimerConv in 1/unitsPerSecond seconds.
CellRecipe TimerByteCell(ImageField place, int unitsPerSecond, bool off = false);
CellRecipe TimerCell(ImageField place, TimerArgs args);
CellRecipe DecimalCell(ImageField place, FixedPointArgs args);

// Conditions on a request, and recipes changed by them.
using CellTest = std::function<bool(const indCellRequest& request)>;
// Whether the one-bit field is set or clear.
CellTest ImageBitSet(ImageField field);
CellTest ImageBitClear(ImageField field);
// The text is grey while greyed holds; the value stays editable.
CellRecipe GreyedWhen(CellRecipe recipe, CellTest greyed);
// Shows nothing and takes no input unless applies holds.
CellRecipe EmptyUnless(CellRecipe recipe, CellTest applies);
// The result flags get `flags` on every request, changed or not.
CellRecipe FlagsAlways(CellRecipe recipe, int flags);

// The per-cell work of the dispatcher, by cell identifier. Each cell group
// registers its cells: recipes where a cell is one converter over one place,
// hand-written handlers otherwise. A cell without an entry shows "%d *Yet*";
// an empty entry shows nothing. Registering an identifier twice, or one
// outside 0-975, is a fatal internal failure, so two groups can never claim
// the same cell unnoticed.
class indCellTable {
public:
    using Handler = std::function<void(indCellRequest& request)>;

    indCellTable() = default;
    indCellTable(const indCellTable&) = delete;
    indCellTable& operator=(const indCellTable&) = delete;

    void AddHandler(int cellId, Handler handler);
    void AddRecipe(int cellId, CellRecipe recipe);
    // The cell renders the empty text and does nothing.
    void AddEmpty(int cellId);

    bool Has(int cellId) const;
    // Whether the cell has a handler or recipe of its own (not an empty entry).
    bool Handles(int cellId) const;
    // Runs the cell's entry; the placeholder text for a cell without one.
    void Run(indCellRequest& request) const;

    // Runs a recipe on the request (for handlers that run one only under a
    // condition).
    static void RunRecipe(const CellRecipe& recipe, indCellRequest& request);

    // The table with every cell group registered.
    static const indCellTable& Standard();

private:
    enum class Kind { None, Empty, Handler, Recipe };
    struct Entry {
        Kind kind = Kind::None;
        Handler handler;
        CellRecipe recipe;
    };

    Entry& Claim(int cellId);

    std::array<Entry, kNoCell + 1> entries_{};
};

// While readOnly holds the cell shows its value disabled and grey and takes
// no input: inner runs only to render, and without a warning mark (a value
// the user cannot change here is nothing to fix here).
indCellTable::Handler ReadOnlyWhen(CellTest readOnly, indCellTable::Handler inner);

// One field of the request's decoded record, as a number.
struct RecordField {
    std::function<int(const datCh&)> get;
    std::function<void(datCh&, int)> set;
};
template <class T>
RecordField Field(T datCh::*member)
{
    return {[member](const datCh& ch) { return static_cast<int>(ch.*member); },
            [member](datCh& ch, int v) { ch.*member = static_cast<T>(v); }};
}
// The bits of a record field (bit k of the value is bit bits[k] of the field).
template <class T>
RecordField FieldBits(T datCh::*member, std::initializer_list<int> bits)
{
    const std::vector<int> order(bits);
    return {[member, order](const datCh& ch) {
                int v = 0;
                for (size_t k = 0; k < order.size(); ++k) {
                    v |= ((static_cast<int>(ch.*member) >> order[k]) & 1) << k;
                }
                return v;
            },
            [member, order](datCh& ch, int v) {
                int f = static_cast<int>(ch.*member);
                for (size_t k = 0; k < order.size(); ++k) {
                    f = (f & ~(1 << order[k])) | (((v >> k) & 1) << order[k]);
                }
                ch.*member = static_cast<T>(f);
            }};
}

// One converter over one field of the request's record: an accepted change is
// stored back and adds flagsOnChange to the result flags.
void RunRecordCell(indCellRequest& request, const RecordField& field, const CellRecipe::Converter& convert,
                   int flagsOnChange = 0);
std::function<void(indCellRequest&)> RecordCell(RecordField field, CellRecipe::Converter convert,
                                                int flagsOnChange = 0);
// Segment-display text of length characters over the image bytes from address.
void RunSegTextField(indCellRequest& request, int address, int length);
std::function<void(indCellRequest&)> SegTextField(int address, int length);
// A cell that shows a fixed text and takes no input.
std::function<void(indCellRequest&)> FixedText(std::string text);

// The cell groups, each registering its own identifiers.
void RegisterFreeAndMenuCells(indCellTable& table);    // 0-42
void RegisterCheckCells(indCellTable& table);          // 43-51, 974
void RegisterCloneInfoCells(indCellTable& table);      // 52-61
void RegisterPopupCells(indCellTable& table);          // 79-88
void RegisterQrosAddressCells(indCellTable& table);    // the address-range group cell
void RegisterBankChannelCells(indCellTable& table);     // 89-192
void RegisterSignallingCells(indCellTable& table);      // 193-307 but the group cell
void RegisterKeyDisplayCells(indCellTable& table);      // 308-374
void RegisterSetModeCells(indCellTable& table);         // 375-445
void RegisterCommonSettingCells(indCellTable& table);   // 446-563
void RegisterTextDtmfScanCells(indCellTable& table);    // 564-600
void RegisterToneCodeCells(indCellTable& table);        // 601-680
void RegisterMakerCells(indCellTable& table);           // 681-827
void RegisterSignalling2Cells(indCellTable& table);     // 828-973
